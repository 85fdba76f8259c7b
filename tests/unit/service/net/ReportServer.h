// A stand-in for the reporting servers in the tests: plain HTTP on 127.0.0.1 at a free port, answering every
// path with what the test scripted for it (404 otherwise) and recording what arrived.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace net_test {

struct Arrived {
  std::string method, path;
  std::multimap<std::string, std::string> params;  // decoded query parameters
  std::map<std::string, std::string> headers;      // names in lower case
  std::vector<std::pair<std::string, std::string>> form;  // multipart fields in order
};

struct Reply {
  int status = 200;
  std::string body;
  bool gzipHeader = false;  // send "Content-Encoding: gzip" with it
};

class ReportServer {
 public:
  ReportServer();
  ~ReportServer();
  ReportServer(const ReportServer&) = delete;
  ReportServer& operator=(const ReportServer&) = delete;

  bool running() const;
  std::string Url(const std::string& path = "") const;  // "http://127.0.0.1:<port>" + path
  // The answers for a path, one per request in turn; the last one repeats.
  void Script(const std::string& path, std::vector<Reply> replies);
  std::vector<Arrived> arrived() const;
  size_t count(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace net_test
