// The reference server: a stand-in for the maker's servers and for any web server the HTTP client talks to,
// on 127.0.0.1, plain HTTP or HTTPS with a certificate of its own. It answers the game's reports (rules, reserve
// copy, session, install, advertisement events, rate and reward answers, crash reports, analytics batches,
// pictures) as the real servers would, keeps everything it received, and misbehaves on request (faults).
// The unit tests link it as a library; tools/refserver/main.cpp runs it as a program for the end-to-end runs.
//
// Routes, under any prefix (a game's endpoint is "<server>/<anything>" + its path):
//   .../api/init, .../api/gs, .../stat/init/...   gzip rules; .../api/events   {"Result": events in "D"}
//   .../api/ETReward   a reward allowance; .../api/ETRateApp   a rate answer; .../img/<W>x<H>.png   a picture
//   .../api/session, .../api/install, .../api/ET*, .../report   "ok"
// and, for the HTTP client's own tests (exact paths):
//   /echo  /status/<n>  /hold  /stream  /big?bytes=N  /big-chunked?bytes=N  /gzip?kind=good|bad|bomb
//   /redirect?n=N  /form  /files/<name>
// Control (never faulted, never recorded): GET /_received (JSON array of what arrived), POST /_control/fault?rule=R,
// POST /_control/clear (faults off), POST /_control/forget (received list emptied), POST /_control/stop.
// A path given to Script answers with the scripted replies instead of its route; any other path is a 404.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace refserver {

struct FormPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string data;
};

struct SeenRequest {
  std::string method;
  std::string target;                              // path and query exactly as sent
  std::string path;
  std::multimap<std::string, std::string> params;  // query parameters, decoded
  std::map<std::string, std::string> headers;      // names in lower case
  std::vector<FormPart> form;                      // multipart fields, in the order they came
  int status = 0;                                  // what it was answered with (0: no answer, the line was cut)
  std::string fault;                               // the fault that answered it, "" for none

  // The first form field of that name; "" when there is none.
  std::string Field(const std::string& name) const;
};

struct Reply {
  int status = 200;
  std::string body;
  bool gzipHeader = false;  // send "Content-Encoding: gzip" with it
};

// A way of misbehaving. Written as text "kind[=value][@path][*count]": kind one of
//   delay=MS     answer as usual after MS milliseconds
//   timeout=MS   say nothing for MS milliseconds (default 60000), then close the connection
//   status=N     answer with status N (default 503)
//   garbage      200 with bytes that are neither JSON nor gzip
//   gzip-cut     the usual answer gzip-compressed and cut in half
//   gzip-big     a gzip stream that unpacks to 16 MiB
//   huge         a 10 MB answer
//   drop         close the connection after the status line, before the body
// @path limits it to requests whose path contains that text; *count to that many requests (else every one).
struct Fault {
  enum class Kind { Delay, Timeout, Status, Garbage, GzipCut, GzipBig, Huge, Drop };
  Kind kind = Kind::Status;
  int value = 0;
  std::string path;
  int count = -1;  // requests left; -1: no end

  static bool Parse(const std::string& text, Fault& out, std::string& error);
  std::string Name() const;
};

struct ServerOptions {
  std::string certificateFile, keyFile;  // both set: HTTPS
  int port = 0;                          // 0: a free one
  std::string logFile;                   // each received request appended as one JSON line (empty: none)
};

class ReferenceServer {
 public:
  ReferenceServer();  // plain HTTP on a free port
  ReferenceServer(const std::string& certificateFile, const std::string& keyFile);  // HTTPS on a free port
  explicit ReferenceServer(ServerOptions options);
  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  bool running() const;
  int port() const;
  // "http://127.0.0.1:<port>" (or https) + pathAndQuery.
  std::string Url(const std::string& pathAndQuery = "") const;

  void Serve(const std::string& name, std::string bytes, std::string contentType);  // for /files/<name>
  void Release();  // lets /hold and /stream finish
  // The answers for an exact path, one per request in turn; the last one repeats.
  void Script(const std::string& path, std::vector<Reply> replies);

  void AddFault(Fault fault);
  bool AddFault(const std::string& rule, std::string& error);
  void ClearFaults();

  std::vector<SeenRequest> seen() const;
  // The last request to `path`; an empty one when there was none.
  SeenRequest Last(const std::string& path) const;
  size_t count(const std::string& path) const;
  // How many answers to /hold or /stream have ended (released, timed out, or a client that left).
  size_t finished(const std::string& path) const;
  bool WaitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const;
  void Forget();  // empties the received list
  // What arrived, as the JSON array GET /_received gives.
  std::string ReceivedJson() const;
  // Blocks until POST /_control/stop or Stop() (the program's main loop).
  void WaitUntilStopped() const;
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A free port with nothing listening on it (bound, then closed).
int ClosedPort();

// gzip-compresses bytes (zlib).
std::string Gzip(const std::string& bytes);

// A PNG picture of w x h, a colour ramp, so decoders and sprites have something real to read.
std::string MakePng(int width, int height);

// A self-signed certificate for 127.0.0.1 (a CA of its own), written as PEM files into `folder`.
struct TestCertificate {
  std::string certificateFile;
  std::string keyFile;
};
bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate& out);

}  // namespace refserver
