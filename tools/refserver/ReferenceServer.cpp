#include "tools/refserver/ReferenceServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "tools/refserver/ServerAnswers.h"

namespace refserver {
namespace {

constexpr const char* kBinary = "application/octet-stream";  // never compressed again by the server library

// One row per fault kind, read in both directions: Parse goes from name to kind, Name from kind to
// name. A kind without a row cannot be parsed and is reported as "?". defaultValue applies when a
// rule gives no value.
struct FaultName {
  Fault::Kind kind;
  const char* name;
  int defaultValue;
};
constexpr FaultName kFaultNames[] = {
    {Fault::Kind::Delay, "delay", 1000},  {Fault::Kind::Timeout, "timeout", 60000},
    {Fault::Kind::Status, "status", 503}, {Fault::Kind::Garbage, "garbage", 0},
    {Fault::Kind::GzipCut, "gzip-cut", 0}, {Fault::Kind::GzipBig, "gzip-big", 0},
    {Fault::Kind::Huge, "huge", 0},       {Fault::Kind::Drop, "drop", 0},
};

// Accepts digits only, so a sign, a space or an empty text is refused. The limit of 9 digits keeps
// std::stoi from overflowing: the largest text let through, 999999999, still fits an int. out is
// written before the range check, so after a false it may hold a number outside low..high.
bool ReadNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(text);
  return out >= low && out <= high;
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char above 0x7f can have; hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives the short form shared by the log and ReceivedJson. accept-encoding is looked up in lower
// case because Record stores header names that way. A query parameter sent twice, as in a=1&a=2,
// shows only its last value here, while SeenRequest::params keeps both.
nlohmann::json ToJson(const SeenRequest& s) {
  nlohmann::json form = nlohmann::json::array();
  for (const FormPart& part : s.form) form.push_back({{"name", part.name}, {"value", part.data}});
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [k, v] : s.params) params[k] = v;
  // Text from the game may be anything: invalid UTF-8 is replaced rather than refused.
  return {{"method", s.method}, {"path", s.path}, {"params", params}, {"form", form},
          {"status", s.status}, {"fault", s.fault}, {"accept_encoding", s.headers.count("accept-encoding")
                                                                           ? s.headers.at("accept-encoding")
                                                                           : std::string()}};
}

// Indent -1 puts everything on one line, and JSON escapes line breaks inside strings, so a log
// record can never spread over two lines.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string SeenRequest::Field(const std::string& name) const {
  for (const FormPart& part : form)
    if (part.name == name) return part.data;
  return {};
}

// Takes the text apart from the right. "status=404@/api/gs*2" first gives count 2, then path
// "/api/gs", then value 404, leaving "status" to look up. The order matters: with the path removed
// before '=' is searched for, a path may itself contain '='. The last '*' always starts a count,
// so a path containing '*' needs a count after it.
bool Fault::Parse(const std::string& text, Fault& out, std::string& error) {
  Fault f;
  std::string rest = text;
  if (const size_t star = rest.rfind('*'); star != std::string::npos) {
    if (!ReadNumber(rest.substr(star + 1), 1, 1'000'000, f.count)) {
      error = "fault '" + text + "': the count after '*' is not a number from 1 on";
      return false;
    }
    rest.resize(star);
  }
  if (const size_t at = rest.find('@'); at != std::string::npos) {
    f.path = rest.substr(at + 1);
    rest.resize(at);
  }
  std::string value;
  if (const size_t eq = rest.find('='); eq != std::string::npos) {
    value = rest.substr(eq + 1);
    rest.resize(eq);
  }
  const FaultName* known = nullptr;
  for (const FaultName& n : kFaultNames)
    if (rest == n.name) known = &n;
  if (!known) {
    // The kinds in this message are written out by hand and have to follow kFaultNames.
    error = "fault '" + text + "': no kind '" + rest +
            "' (delay, timeout, status, garbage, gzip-cut, gzip-big, huge, drop)";
    return false;
  }
  f.kind = known->kind;
  f.value = known->defaultValue;
  const bool takesValue = f.kind == Kind::Delay || f.kind == Kind::Timeout || f.kind == Kind::Status;
  // An empty value keeps the default, so "status=" means the same as "status". A value for a kind
  // that takes none, as in "drop=1", is refused. The two waiting kinds allow up to 600000 ms, ten
  // minutes.
  if (!value.empty()) {
    const int low = f.kind == Kind::Status ? 100 : 0, high = f.kind == Kind::Status ? 599 : 600000;
    if (!takesValue || !ReadNumber(value, low, high, f.value)) {
      error = "fault '" + text + "': '" + value + "' is not a value for " + known->name;
      return false;
    }
  }
  // The caller's Fault is assigned only here, so a refused rule leaves it as it was.
  out = f;
  return true;
}

// Gives the kind and, where it has one, its value, such as "status=503"; path and count are left
// out. This text ends up in SeenRequest::fault. The kinds with a value are listed here and again
// in Parse, and the two lists must agree.
std::string Fault::Name() const {
  for (const FaultName& n : kFaultNames)
    if (n.kind == kind) {
      std::string name = n.name;
      if (kind == Kind::Delay || kind == Kind::Timeout || kind == Kind::Status) name += "=" + std::to_string(value);
      return name;
    }
  return "?";
}

struct ReferenceServer::State {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  // Positive only after a successful bind, which running() relies on.
  int port = -1;
  bool https = false;
  std::string logFile;

  // Guards the members below. Those above are set up before the listening thread starts and are
  // read without it.
  mutable std::mutex mutex;
  // One variable serves waits with different conditions, so changes are announced with notify_all;
  // notify_one could wake a thread that is waiting for something else.
  mutable std::condition_variable changed;
  // Neither this nor stopping is ever set back: after one Release(), a later /hold answers at once
  // and /stream ends after its first chunk.
  bool released = false;
  bool stopping = false;
  std::vector<SeenRequest> seen;
  std::map<std::string, std::pair<std::string, std::string>> files;  // name -> bytes, content type
  std::map<std::string, size_t> finished;
  std::map<std::string, std::vector<Reply>> scripts;
  // How many scripted replies each path has used; the next index into its list in scripts.
  std::map<std::string, size_t> served;
  // Searched from the front, so of two matching faults the one added first applies.
  std::vector<Fault> faults;

  void Finished(const std::string& path) {
    std::lock_guard lock(mutex);
    ++finished[path];
    changed.notify_all();
  }

  // Keeps the request; returns its place in the list for the answer's status.
  size_t Record(const httplib::Request& req, std::vector<FormPart> form = {}) {
    // The status stays 0 until Answered fills it in, so a request that is already listed may still
    // be waiting for its answer.
    SeenRequest s;
    s.method = req.method;
    s.target = req.target;
    s.path = req.path;
    for (const auto& [k, v] : req.params) s.params.emplace(k, v);
    for (const auto& [k, v] : req.headers) s.headers[Lower(k)] = v;
    s.form = std::move(form);
    // The index is read under the same lock as the push; otherwise another request could slip in
    // between and the index would name the wrong entry.
    std::lock_guard lock(mutex);
    seen.push_back(std::move(s));
    changed.notify_all();
    return seen.size() - 1;
  }

  // Completes the entry made by Record and logs it. The log therefore follows the order of
  // answers, not of arrivals: a delayed request appears after a quicker one that came later.
  void Answered(size_t index, int status, const std::string& fault) {
    std::string line;
    {
      std::lock_guard lock(mutex);
      if (index >= seen.size()) return;  // forgotten meanwhile
      seen[index].status = status;
      seen[index].fault = fault;
      if (!logFile.empty()) line = Dump(ToJson(seen[index]));
      changed.notify_all();
    }
    if (!line.empty()) {
      // Locked again for the file, so that lines from two handler threads cannot mix.
      std::lock_guard lock(mutex);
      std::ofstream(logFile, std::ios::app) << line << "\n";
    }
  }

  // Waits for Release() (or the server stopping); true when released, false after `limit`.
  bool WaitForRelease(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [this] { return released || stopping; });
  }

  // Sleeps `ms` unless the server stops first.
  void Pause(int ms) {
    std::unique_lock lock(mutex);
    // Other events also notify this variable; the condition sends the thread back to sleep for the
    // rest of the time unless the server is stopping.
    changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
  }

  // Returns the first fault that fits the path and uses up one of its turns. With count 2 the
  // first match lowers it to 1, the second to 0, which removes the fault. A count of -1 is never
  // lowered, so that fault stays until it is cleared.
  std::optional<Fault> TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (!it->path.empty() && path.find(it->path) == std::string::npos) continue;
      // Copied before the erase below, which destroys the element.
      Fault f = *it;
      if (it->count > 0 && --it->count == 0) faults.erase(it);
      return f;
    }
    return std::nullopt;
  }

  std::optional<Reply> Scripted(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = scripts.find(path);
    if (it == scripts.end() || it->second.empty()) return std::nullopt;
    // With two replies, successive requests get index 0, 1, 1, 1 and so on. An empty script counts
    // as none, so the path falls back to its usual answer.
    const size_t n = served[path]++;
    return it->second[std::min(n, it->second.size() - 1)];
  }

  static std::vector<FormPart> ReadForm(const httplib::Request& req, const httplib::ContentReader& reader) {
    std::vector<FormPart> parts;
    // A part's header arrives first and its data may follow in several pieces, so each piece is
    // appended to the newest part. A body of another type is read and dropped: left unread, it
    // would be taken for the next request on a kept-alive connection.
    if (req.is_multipart_form_data()) {
      reader(
          [&](const httplib::MultipartFormData& header) {
            parts.push_back({header.name, header.filename, header.content_type, {}});
            return true;
          },
          [&](const char* data, size_t length) {
            if (!parts.empty()) parts.back().data.append(data, length);
            return true;
          });
    } else {
      reader([](const char*, size_t) { return true; });
    }
    return parts;
  }

  // Ends the answer after its status line: the client sees the connection close before any body.
  static void CutShort(httplib::Response& res) {
    // The answer promises 1024 bytes and the provider gives up before sending one, which makes the
    // library close the connection.
    res.set_content_provider(1024, kBinary, [](size_t, size_t, httplib::DataSink&) { return false; });
  }

  // A request to a game route, a scripted path or a served file, with any fault that applies to it.
  void Answer(const httplib::Request& req, httplib::Response& res, std::vector<FormPart> form) {
    const size_t index = Record(req, form);
    // The first source that has an answer wins: script, game route, served file, then 404. The
    // scripted reply is taken before the fault is looked up, so a faulted request uses it up too:
    // with replies A and B and one "drop", the first request is cut and the next gets B.
    std::optional<Reply> reply = Scripted(req.path);
    if (!reply) reply = GameAnswer(req.path, form);
    bool served = false;
    if (!reply && req.path.rfind("/files/", 0) == 0) {
      // The lock covers the copy into the response, since Serve may replace the bytes from another
      // thread.
      std::lock_guard lock(mutex);
      if (auto it = files.find(req.path.substr(7)); it != files.end()) {
        res.set_content(it->second.first, it->second.second);
        res.status = 200;
        served = true;
      }
    }
    std::string faultName;
    if (std::optional<Fault> fault = TakeFault(req.path)) {
      faultName = fault->Name();
      // A served file or an unknown path has no reply, so the fault works on "ok" instead.
      const std::string usual = reply ? reply->body : std::string("ok");
      // Delay leaves the reply alone and goes on to the normal answer. Timeout and Drop return
      // early and note status 0. The others put a reply in place, which also takes precedence over
      // a served file or the 404.
      switch (fault->kind) {
        case Fault::Kind::Delay: Pause(fault->value); break;
        case Fault::Kind::Timeout:
          Pause(fault->value);
          CutShort(res);
          Answered(index, 0, faultName);
          return;
        case Fault::Kind::Status: reply = Reply{fault->value, "refused by fault"}; break;
        // The length is given explicitly and covers the whole literal. The byte 0xfe never occurs
        // in valid UTF-8, and a gzip stream would begin with 0x1f 0x8b.
        case Fault::Kind::Garbage: reply = Reply{200, std::string("\x01\xfe garbage {{[ not json", 23)}; break;
        case Fault::Kind::GzipCut: {
          // A short answer is padded first, so "ok" is packed as 202 bytes. Halving the result
          // removes at least the 8-byte gzip trailer, so a reader never reaches a proper end of
          // stream.
          std::string packed = Gzip(usual.size() > 64 ? usual : usual + std::string(200, ' '));
          packed.resize(packed.size() / 2);
          reply = Reply{200, std::move(packed), true};
          break;
        }
        case Fault::Kind::GzipBig: reply = Reply{200, Gzip(std::string(16u << 20, '{')), true}; break;
        case Fault::Kind::Huge: reply = Reply{200, std::string(10'000'000, 'x')}; break;
        case Fault::Kind::Drop:
          CutShort(res);
          Answered(index, 0, faultName);
          return;
      }
    }
    if (reply) {
      res.status = reply->status;
      if (reply->gzipHeader) res.set_header("Content-Encoding", "gzip");
      if (res.status != 204) res.set_content(reply->body, kBinary);
    } else if (!served) {
      res.status = 404;
      res.set_content("no route", kBinary);
    }
    Answered(index, res.status, faultName);
  }

  void AddClientTestRoutes() {
    httplib::Server& s = *server;
    s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Answered(Record(req), 200, "");
      res.set_header("X-Reply", "yes");
      res.set_content("hello", kBinary);
    });
    s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      Answered(Record(req), res.status, "");
      // A 204 has no body; one sent anyway would be read as the start of the next answer on that connection.
      if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), kBinary);
    });
    s.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
      const size_t index = Record(req);
      // The result is ignored: after 10 seconds without a release the request is answered just the
      // same, so a forgotten Release() cannot hang the caller for good.
      WaitForRelease(std::chrono::seconds(10));
      Finished("/hold");
      Answered(index, 200, "");
      res.set_content("held", kBinary);
    });
    s.Get("/stream", [this](const httplib::Request& req, httplib::Response& res) {
      Answered(Record(req), 200, "");
      // Runs after the handler has returned. It sends 1 KiB about every 10 ms until the release,
      // the stop, the 10-second end or a failed write; each way out counts as finished.
      res.set_chunked_content_provider(kBinary, [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(1024, 's');
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
          if (!sink.write(chunk.data(), chunk.size())) {  // the client went away
            Finished("/stream");
            return false;
          }
          if (WaitForRelease(std::chrono::milliseconds(10))) break;
        }
        Finished("/stream");
        sink.done();
        return true;
      });
    });
    // Builds the handler for both routes. They send the same bytes, but "declared" gives the
    // length up front, while the other form uses chunks and the client learns the size only at the
    // end.
    auto big = [this](bool declared) {
      return [this, declared](const httplib::Request& req, httplib::Response& res) {
        Answered(Record(req), 200, "");
        int bytesValue = 0;
        if (!ReadNumber(req.get_param_value("bytes"), 0, 100'000'000, bytesValue)) {
          res.status = 400;
          return;
        }
        const size_t bytes = static_cast<size_t>(bytesValue);
        if (declared) {
          res.set_content(std::string(bytes, 'x'), kBinary);
          return;
        }
        res.set_chunked_content_provider(kBinary, [bytes](size_t offset, httplib::DataSink& sink) {
          // offset is what has been sent so far. For bytes=40000 the chunks are 16384, 16384 and
          // 7232, after which the sum reaches 40000 and done() ends the answer. For bytes=0
          // nothing is written and done() follows at once.
          const std::string chunk(std::min<size_t>(16384, bytes - offset), 'x');
          if (!chunk.empty() && !sink.write(chunk.data(), chunk.size())) return false;
          if (offset + chunk.size() >= bytes) sink.done();
          return true;
        });
      };
    };
    s.Get("/big", big(true));
    s.Get("/big-chunked", big(false));
    s.Get("/gzip", [this](const httplib::Request& req, httplib::Response& res) {
      Answered(Record(req), 200, "");
      const std::string kind = req.get_param_value("kind");
      std::string body;
      if (kind == "good") {
        std::string text;
        for (int i = 0; i < 100; ++i) text += "compressed hello ";
        body = Gzip(text);
      } else if (kind == "bomb") {
        body = Gzip(std::string(8u << 20, '\0'));
      } else {
        body = "this is not gzip at all";
      }
      // Sent for every kind, so the plain text of the last branch is wrongly announced as gzip.
      res.set_header("Content-Encoding", "gzip");
      res.set_content(body, kBinary);
    });
    s.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      Answered(Record(req), 302, "");
      // A missing or non-numeric n leaves 0 and leads straight to /echo. n=2 goes through n=1 and
      // n=0, so the client follows three redirects, one more than n.
      int n = 0;
      ReadNumber(req.get_param_value("n"), 0, 1000, n);
      res.set_redirect(n <= 0 ? "/echo" : "/redirect?n=" + std::to_string(n - 1));
    });
    s.Post("/form", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
      Answered(Record(req, ReadForm(req, reader)), 200, "");
      res.set_content("ok", kBinary);
    });
  }

  void AddControlRoutes() {
    httplib::Server& s = *server;
    s.Get("/_received", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(ReceivedJson(), "application/json");
    });
    auto control = [this](const httplib::Request& req, httplib::Response& res) {
      const std::string what = req.path.substr(std::string("/_control/").size());
      if (what == "fault") {
        Fault f;
        std::string error;
        if (!Fault::Parse(req.get_param_value("rule"), f, error)) {
          res.status = 400;
          res.set_content(error + "\n", "text/plain");
          return;
        }
        std::lock_guard lock(mutex);
        faults.push_back(f);
      } else if (what == "clear") {
        std::lock_guard lock(mutex);
        faults.clear();
      } else if (what == "forget") {
        std::lock_guard lock(mutex);
        seen.clear();
      } else if (what == "stop") {
        {
          std::lock_guard lock(mutex);
          // Only the flag is set, because this handler still has to send its answer. Whoever sits
          // in WaitUntilStopped wakes up and can then shut the server down.
          stopping = true;
        }
        changed.notify_all();
      } else {
        res.status = 404;
        return;
      }
      res.set_content("ok\n", "text/plain");
    };
    s.Get(R"(/_control/[a-z]+)", control);
    s.Post(R"(/_control/[a-z]+)", control);
  }

  std::string ReceivedJson() {
    nlohmann::json all = nlohmann::json::array();
    std::lock_guard lock(mutex);
    for (const SeenRequest& s : seen) all.push_back(ToJson(s));
    return Dump(all);
  }

  void Start(int wantedPort) {
    // GET handlers are tried in the order they were added, so the fixed routes must come before
    // the ".*" below, which would otherwise take /_received or /echo. The same holds for POST
    // /form.
    AddControlRoutes();
    AddClientTestRoutes();
    server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res, {}); });
    server->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) { Answer(req, res, ReadForm(req, reader)); });
    if (wantedPort > 0) {
      port = server->bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1;
    } else {
      port = server->bind_to_any_port("127.0.0.1");
    }
    if (port <= 0) return;
    // The port is already bound here, so port() and Url() are right as soon as the constructor
    // returns. The loop below then gives the thread 2000 tries of at least 1 ms to start
    // listening.
    thread = std::thread([this] { server->listen_after_bind(); });
    // cpp-httplib 0.11 has no wait-until-ready.
    for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

ReferenceServer::ReferenceServer() : ReferenceServer(ServerOptions{}) {}

ReferenceServer::ReferenceServer(const std::string& certificateFile, const std::string& keyFile)
    : ReferenceServer(ServerOptions{certificateFile, keyFile, 0, {}}) {}

ReferenceServer::ReferenceServer(ServerOptions options) : state_(std::make_unique<State>()) {
  state_->logFile = options.logFile;
  // Both files are needed for HTTPS; with only one of them the server speaks plain HTTP.
  if (!options.certificateFile.empty() && !options.keyFile.empty()) {
    state_->https = true;
    auto server = std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(), options.keyFile.c_str());
    const bool valid = server->is_valid();
    state_->server = std::move(server);
    // With an unusable certificate or key nothing is bound and no thread starts: port() stays -1
    // and running() is false.
    if (!valid) return;
  } else {
    state_->server = std::make_unique<httplib::Server>();
  }
  state_->Start(options.port);
}

ReferenceServer::~ReferenceServer() {
  // Stop has to come first, since the join would otherwise wait for the listening thread forever.
  // The join is needed because the handlers use State, and destroying a joinable std::thread ends
  // the program.
  Stop();
  if (state_->thread.joinable()) state_->thread.join();
}

void ReferenceServer::Stop() {
  {
    // Set under the lock so that a thread between checking its condition and falling asleep cannot
    // miss the change. The lock is given up before the server is stopped, as handlers need it to
    // finish.
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->released = true;
  }
  state_->changed.notify_all();
  if (state_->server) state_->server->stop();
}

void ReferenceServer::WaitUntilStopped() const {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->stopping; });
}

bool ReferenceServer::running() const { return state_->port > 0 && state_->server->is_running(); }
int ReferenceServer::port() const { return state_->port; }

std::string ReferenceServer::Url(const std::string& pathAndQuery) const {
  return std::string(state_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) + pathAndQuery;
}

void ReferenceServer::Serve(const std::string& name, std::string bytes, std::string contentType) {
  std::lock_guard lock(state_->mutex);
  state_->files[name] = {std::move(bytes), std::move(contentType)};
}

void ReferenceServer::Release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
  }
  state_->changed.notify_all();
}

void ReferenceServer::Script(const std::string& path, std::vector<Reply> replies) {
  std::lock_guard lock(state_->mutex);
  state_->scripts[path] = std::move(replies);
  // A new script for the same path starts again at its first reply.
  state_->served[path] = 0;
}

void ReferenceServer::AddFault(Fault fault) {
  std::lock_guard lock(state_->mutex);
  state_->faults.push_back(std::move(fault));
}

bool ReferenceServer::AddFault(const std::string& rule, std::string& error) {
  Fault f;
  if (!Fault::Parse(rule, f, error)) return false;
  AddFault(f);
  return true;
}

void ReferenceServer::ClearFaults() {
  std::lock_guard lock(state_->mutex);
  state_->faults.clear();
}

std::vector<SeenRequest> ReferenceServer::seen() const {
  // Returns a copy, so the caller can look through it while further requests arrive.
  std::lock_guard lock(state_->mutex);
  return state_->seen;
}

SeenRequest ReferenceServer::Last(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  for (auto it = state_->seen.rbegin(); it != state_->seen.rend(); ++it)
    if (it->path == path) return *it;
  return {};
}

size_t ReferenceServer::count(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  size_t n = 0;
  for (const auto& s : state_->seen) n += s.path == path;
  return n;
}

size_t ReferenceServer::finished(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->finished.find(path);
  return it == state_->finished.end() ? 0 : it->second;
}

// Counts arrivals in the current list, including those from before the call, so it may return at
// once. Call Forget() first to wait for new requests only. When the time runs out, the condition
// is checked once more and its result returned.
bool ReferenceServer::WaitForRequests(const std::string& path, size_t wanted, std::chrono::milliseconds limit) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] {
    size_t n = 0;
    for (const auto& s : state_->seen) n += s.path == path;
    return n >= wanted;
  });
}

void ReferenceServer::Forget() {
  std::lock_guard lock(state_->mutex);
  // Only the request list is emptied; the finished counts, script positions and faults carry on.
  state_->seen.clear();
}

std::string ReferenceServer::ReceivedJson() const { return state_->ReceivedJson(); }

}  // namespace refserver
