// A local HTTP(S) server for the client's tests: 127.0.0.1 on a free port, answering on its own threads.
// Routes:
//   /echo                200 "hello" with "X-Reply: yes"
//   /status/<n>          status n with body "status <n>" (none for 204)
//   /hold                answers 200 "held" only after Release() (or after 10 s)
//   /stream              a chunked answer, a chunk every 10 ms, until Release() (or 10 s)
//   /big?bytes=N         N bytes with their length declared; /big-chunked?bytes=N the same without a length
//   /gzip?kind=K         a gzip-encoded answer (Content-Encoding: gzip): K = good ("compressed hello" x 100),
//                        bad (not gzip at all), bomb (8 MiB of zeros, about 8 KiB on the wire)
//   /redirect?n=N        redirects to /redirect?n=N-1, and /redirect?n=0 to /echo
//   /form                POST: records the multipart fields, answers 200 "ok"
//   /files/<name>        the bytes given to Serve(name, ...)
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace http_test {

struct FormPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string data;
};

struct SeenRequest {
  std::string method;
  std::string target;                               // path and query exactly as sent
  std::string path;
  std::multimap<std::string, std::string> params;   // query parameters, decoded by the server
  std::map<std::string, std::string> headers;       // names in lower case
  std::vector<FormPart> form;                       // multipart fields, in the order they came
};

class TestServer {
 public:
  // Plain HTTP, or HTTPS with the given PEM certificate and key.
  TestServer();
  TestServer(const std::string& certificateFile, const std::string& keyFile);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool running() const;
  int port() const;
  // "http://127.0.0.1:<port>" (or https) + pathAndQuery.
  std::string Url(const std::string& pathAndQuery) const;

  void Serve(const std::string& name, std::string bytes, std::string contentType);
  void Release();  // lets /hold and /stream finish

  std::vector<SeenRequest> seen() const;
  // The last request to `path`; an empty one when there was none.
  SeenRequest Last(const std::string& path) const;
  // How many answers to /hold or /stream have ended (a released or timed-out wait, or a client that left).
  size_t finished(const std::string& path) const;
  // Waits until `count` requests to `path` have arrived.
  bool WaitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A free port with nothing listening on it (bound, then closed).
int ClosedPort();

// gzip-compresses bytes (zlib).
std::string Gzip(const std::string& bytes);

// A self-signed certificate for 127.0.0.1 (a CA of its own), written as PEM files into `folder`.
struct TestCertificate {
  std::string certificateFile;
  std::string keyFile;
};
bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate& out);

}  // namespace http_test
