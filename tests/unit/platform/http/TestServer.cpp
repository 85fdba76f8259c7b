/*
 * Runs an httplib server on a loopback port in a background thread and records the requests its
 * routes receive, so that a test can look at them afterwards. The constructors put a plain or a
 * TLS server into State and call Start(), which adds the routes, binds a port and then listens.
 * Handlers run on the server's threads and share the request list, files, counters and release
 * flag with the test under one mutex. Release() wakes the held answers, and the destructor calls
 * it before stopping the server. The free functions supply an unused port, gzip data and a
 * certificate for the TLS server.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace http_test {

// The route handlers and the listening thread keep a pointer to this object, so it must stay at
// one address and outlive the thread, which the destructor joins.
struct TestServer::State {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  // Stays -1 when the certificate can't be used, because Start() is then not called; running()
  // reports false in that case.
  int port = -1;
  bool https = false;

  // Guards released, seen, files and finished, which handlers and the test's thread use at the
  // same time.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  // Never goes back to false: after Release(), a later /hold answers at once.
  bool released = false;
  std::vector<SeenRequest> seen;
  std::map<std::string, std::pair<std::string, std::string>> files;  // name -> bytes, content type
  std::map<std::string, size_t> finished;

  // Doesn't notify `changed`, so a test has to poll finished() to see the count rise.
  void Finished(const std::string& path) {
    std::lock_guard lock(mutex);
    ++finished[path];
  }

  // Copies the request before taking the lock, to hold it briefly. Repeated query parameters are
  // all kept, while of a repeated header the last value wins. The notification wakes
  // WaitForRequests() as well as held answers, and each checks its own condition again.
  void Record(const httplib::Request& req, std::vector<FormPart> form = {}) {
    SeenRequest s;
    s.method = req.method;
    s.target = req.target;
    s.path = req.path;
    for (const auto& [k, v] : req.params) s.params.emplace(k, v);
    for (const auto& [k, v] : req.headers) {
      std::string name = k;
      // The cast to unsigned char matters: std::tolower is undefined for the negative values a
      // plain char may have.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s.headers[name] = v;
    }
    s.form = std::move(form);
    std::lock_guard lock(mutex);
    seen.push_back(std::move(s));
    changed.notify_all();
  }

  // Waits for Release(); true when released, false after `limit`.
  bool WaitForRelease(std::chrono::milliseconds limit) {
    // The wait gives up the mutex while it sleeps, so Record() and Release() can get in.
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [this] { return released; });
  }

  void AddRoutes() {
    httplib::Server& s = *server;
    s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_header("X-Reply", "yes");
      res.set_content("hello", "application/octet-stream");
    });
    s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.status = std::stoi(req.matches[1]);
      // A 204 has no body; one sent anyway would be read as the start of the next answer on that connection.
      if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "application/octet-stream");
    });
    s.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      WaitForRelease(std::chrono::seconds(10));
      Finished("/hold");
      res.set_content("held", "application/octet-stream");
    });
    s.Get("/stream", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(1024, 's');
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each round writes 1 KiB and then waits up to 10 ms, which also gives a prompt view of a
        // client that left, since the next write fails.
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
    // Builds the handler for both /big routes; `declared` chooses between a body sent with its
    // length and a chunked one.
    auto big = [this](bool declared) {
      return [this, declared](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        const size_t bytes = std::stoul(req.get_param_value("bytes"));
        if (declared) {
          res.set_content(std::string(bytes, 'x'), "application/octet-stream");
          return;
        }
        // Called again with a growing offset until done() is called. For bytes=40000 it writes
        // 16384, 16384 and 7232 bytes, and the last call ends the answer. For bytes=0 the chunk is
        // empty, nothing is written and done() follows at once. `bytes` is captured by value
        // because the handler has returned by then.
        res.set_chunked_content_provider("application/octet-stream", [bytes](size_t offset, httplib::DataSink& sink) {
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
      Record(req);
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
      res.set_header("Content-Encoding", "gzip");
      // Not a text type, so the server sends these bytes as they are instead of compressing them itself.
      res.set_content(body, "application/octet-stream");
    });
    s.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      const int n = std::stoi(req.get_param_value("n"));
      // n=2 leads to n=1, then n=0, then /echo, so a client follows n + 1 redirects in all.
      res.set_redirect(n <= 0 ? "/echo" : "/redirect?n=" + std::to_string(n - 1));
    });
    s.Post("/form", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
      std::vector<FormPart> parts;
      if (req.is_multipart_form_data()) {
        reader(
            [&](const httplib::MultipartFormData& header) {
              // Each part header opens a new entry, and the data callback appends to the last one
              // because a part's content may come in several pieces.
              parts.push_back({header.name, header.filename, header.content_type, {}});
              return true;
            },
            [&](const char* data, size_t length) {
              if (!parts.empty()) parts.back().data.append(data, length);
              return true;
            });
      } else {
        // Reads and drops the body, so its bytes aren't left on the connection in front of the
        // next request.
        reader([](const char*, size_t) { return true; });
      }
      Record(req, std::move(parts));
      res.set_content("ok", "application/octet-stream");
    });
    s.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Must come before the lock below: Record() locks the same mutex, which is not recursive.
      Record(req);
      std::pair<std::string, std::string> file;
      {
        std::lock_guard lock(mutex);
        auto it = files.find(req.matches[1]);
        if (it == files.end()) {
          res.status = 404;
          return;
        }
        // Copied under the lock, so Serve() may replace the entry while the answer is being built.
        file = it->second;
      }
      res.set_content(file.first, file.second);
    });
  }

  // Routes are added before the thread starts, as handlers must not be registered while requests
  // are served. Binding first makes the port known before the constructor returns. The loop waits
  // about 2 s at the least for the server to come up before it gives up, and running() then tells
  // the outcome.
  void Start() {
    AddRoutes();
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    thread = std::thread([this] { server->listen_after_bind(); });
    // cpp-httplib 0.11 has no wait-until-ready.
    for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TestServer::TestServer() : state_(std::make_unique<State>()) {
  state_->server = std::make_unique<httplib::Server>();
  state_->Start();
}

TestServer::TestServer(const std::string& certificateFile, const std::string& keyFile)
    : state_(std::make_unique<State>()) {
  state_->https = true;
  auto server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
  // Asked before the move below, which leaves the local pointer empty.
  const bool valid = server->is_valid();
  state_->server = std::move(server);
  if (valid) state_->Start();
}

TestServer::~TestServer() {
  // Must come before join(): a handler still waiting in /hold or /stream could otherwise delay it
  // by up to 10 s.
  Release();
  if (state_->thread.joinable()) {
    state_->server->stop();
    state_->thread.join();
  }
}

bool TestServer::running() const { return state_->port > 0 && state_->server->is_running(); }
int TestServer::port() const { return state_->port; }

std::string TestServer::Url(const std::string& pathAndQuery) const {
  return std::string(state_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) + pathAndQuery;
}

void TestServer::Serve(const std::string& name, std::string bytes, std::string contentType) {
  std::lock_guard lock(state_->mutex);
  state_->files[name] = {std::move(bytes), std::move(contentType)};
}

void TestServer::Release() {
  std::lock_guard lock(state_->mutex);
  state_->released = true;
  state_->changed.notify_all();
}

// Returns a copy, since handlers may add to the list as soon as the lock is gone.
std::vector<SeenRequest> TestServer::seen() const {
  std::lock_guard lock(state_->mutex);
  return state_->seen;
}

SeenRequest TestServer::Last(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  for (auto it = state_->seen.rbegin(); it != state_->seen.rend(); ++it)
    if (it->path == path) return *it;
  return {};
}

size_t TestServer::finished(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->finished.find(path);
  return it == state_->finished.end() ? 0 : it->second;
}

// Counts from the server's start, not from this call, so requests that arrived earlier count too.
// Returns false when the limit passes first.
bool TestServer::WaitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] {
    size_t n = 0;
    for (const auto& s : state_->seen) n += s.path == path;
    return n >= count;
  });
}

int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname() then reads back which one, in network
  // byte order. The result is -1 when a step fails.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

std::string Gzip(const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // +16: gzip wrapper
  // deflateBound() gives the largest possible size for the settings just made, so it has to follow
  // deflateInit2(). With that much room a single deflate() with Z_FINISH completes the stream, and
  // the buffer is then cut to the bytes written.
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Builds a P-256 key and a certificate signed with it, then writes both as PEM files. Returns
// false when a checked step fails, though both paths in `out` are set either way.
bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate& out) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago for an hour from now; the early start tolerates a small clock
    // difference.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The alternative name carries the address that clients compare with the host, and CA:TRUE
    // lets the same file serve as the CA that vouches for it.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
      // X509_add_ext() stores a copy, so the extension is freed here in each round; freeing null
      // does nothing.
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the fields and extensions set above. The
    // call returns the signature's length, hence the check for more than 0.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  out.certificateFile = folder + "/cert.pem";
  out.keyFile = folder + "/key.pem";
  if (ok) {
    FILE* f = std::fopen(out.certificateFile.c_str(), "w");
    ok = f && PEM_write_X509(f, cert) == 1;
    if (f) std::fclose(f);
    f = std::fopen(out.keyFile.c_str(), "w");
    // No cipher or passphrase is given, so the key is written unencrypted and can be loaded
    // without a prompt.
    ok = ok && f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace http_test
