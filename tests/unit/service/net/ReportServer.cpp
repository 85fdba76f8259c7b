/*
 * Runs a small cpp-httplib server on its own thread and plays back scripted replies. GET and POST
 * requests both end in one handler, which records the request and then picks the reply for its
 * path. Requests are handled on the library's threads while the test scripts and reads, so the
 * scripts, the counters and the record are shared under one mutex. A path has to be scripted
 * before its request is sent, or the answer is 404.
 */
#include "ReportServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace net_test {

struct ReportServer::State {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  mutable std::mutex mutex;
  std::map<std::string, std::vector<Reply>> scripts;
  std::map<std::string, size_t> served;
  std::vector<Arrived> arrived;

  void Handle(const httplib::Request& req, httplib::Response& res, std::vector<std::pair<std::string, std::string>> form) {
    Arrived a;
    a.method = req.method;
    a.path = req.path;
    for (const auto& [k, v] : req.params) a.params.emplace(k, v);
    for (const auto& [k, v] : req.headers) {
      std::string name = k;
      // Header names ignore case, so they are stored in one form; the cast keeps tolower defined
      // for bytes above 127.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      a.headers[name] = v;
    }
    a.form = std::move(form);
    std::lock_guard lock(mutex);
    // Recorded before the script is looked up, so requests that end in 404 are counted too.
    arrived.push_back(std::move(a));
    auto it = scripts.find(req.path);
    if (it == scripts.end() || it->second.empty()) {
      res.status = 404;
      res.set_content("no route", "application/octet-stream");
      return;
    }
    const size_t n = served[req.path]++;
    // With two replies, requests 1, 2 and 3 take entries 0, 1 and 1. The empty list was turned
    // away above, as size() - 1 would wrap around.
    const Reply& reply = it->second[std::min(n, it->second.size() - 1)];
    res.status = reply.status;
    if (reply.gzipHeader) res.set_header("Content-Encoding", "gzip");
    // An octet stream: the server library compresses no further.
    res.set_content(reply.body, "application/octet-stream");
  }
};

ReportServer::ReportServer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.server.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.Handle(req, res, {}); });
  s.server.Post(".*", [&s](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
    std::vector<std::pair<std::string, std::string>> form;
    if (req.is_multipart_form_data()) {
      reader(
          [&](const httplib::MultipartFormData& header) {
            form.emplace_back(header.name, "");
            return true;
          },
          [&](const char* data, size_t length) {
            // A part's data may come in several pieces; each is added to the part whose header
            // came last.
            if (!form.empty()) form.back().second.append(data, length);
            return true;
          });
    } else {
      reader([](const char*, size_t) { return true; });
    }
    s.Handle(req, res, std::move(form));
  });
  s.port = s.server.bind_to_any_port("127.0.0.1");
  // Without a port no thread starts: running() stays false and the destructor has nothing to join.
  if (s.port <= 0) return;
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  // cpp-httplib 0.11 has no wait-until-ready.
  for (int i = 0; i < 2000 && !s.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ReportServer::~ReportServer() {
  if (state_->thread.joinable()) {
    // Stopping makes the listen call return, so the join can end; the thread uses State and must
    // be gone before it is freed.
    state_->server.stop();
    state_->thread.join();
  }
}

bool ReportServer::running() const { return state_->port > 0 && state_->server.is_running(); }

std::string ReportServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

void ReportServer::Script(const std::string& path, std::vector<Reply> replies) {
  std::lock_guard lock(state_->mutex);
  state_->scripts[path] = std::move(replies);
  // The new script starts at its first reply, but earlier arrivals stay in the record and in
  // count().
  state_->served[path] = 0;
}

std::vector<Arrived> ReportServer::arrived() const {
  std::lock_guard lock(state_->mutex);
  return state_->arrived;
}

size_t ReportServer::count(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  size_t n = 0;
  for (const auto& a : state_->arrived) n += a.path == path;
  return n;
}

}  // namespace net_test
