#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr size_t kMaxHeaderBytes = 256 * 1024;
constexpr int kIdleWaitMs = 1000;  // the worker wakes at once for new work; this only bounds a missed wake-up
// Like a browser: more requests to one server wait for a free connection instead of opening yet another.
constexpr long kMaxConnectionsPerHost = 6;
// Pictures decoding at the same time (those given up but still running count too); more wait their turn.
constexpr int kMaxDecodes = 4;
constexpr long long kDecodeQueueWaitMs = 5;  // how often the worker looks for a free decoder meanwhile

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string ToLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string SizeText(size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// One transfer as the worker sees it. Made on the main thread, then owned by the worker; freed on the thread
// that owns it at that moment.
// Packaged files being read, by every client: counted from Send until their transfer is freed, which comes after
// its answer has been posted.
std::atomic<int> localReadsInFlight{0};

struct Transfer {
  uint64_t id = 0;
  bool countedLocalRead = false;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;  // set while the easy handle is added to it
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  size_t maxBytes = 0;
  size_t headerBytes = 0;
  bool bodyTooLarge = false;
  bool headersTooLarge = false;
  bool wantsImage = false;
  long long maxImagePixels = 0;
  std::chrono::milliseconds decodeTimeout{0};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  // Posts the answer to the main thread.
  std::function<void(std::shared_ptr<HttpResponse>)> deliver;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (countedLocalRead) --localReadsInFlight;
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (mime) curl_mime_free(mime);  // after the easy handle, which may still point at it
    if (headers) curl_slist_free_all(headers);
  }

  void Fail(std::string error) {
    response = {};
    response.result = HttpResult::NetworkError;
    response.error = std::move(error);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  auto& body = t.response.body;
  if (length > t.maxBytes - body.size()) {
    body.insert(body.end(), data, data + (t.maxBytes - body.size()));
    t.bodyTooLarge = true;
    return 0;  // anything but `length` makes curl stop with a write error
  }
  body.insert(body.end(), data, data + length);
  return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  t.headerBytes += length;
  if (t.headerBytes > kMaxHeaderBytes) {
    t.headersTooLarge = true;
    return 0;
  }
  const std::string_view line(data, length);
  // Each status line starts a new answer (a redirect, "100 Continue"): keep the headers of the last one only.
  if (line.starts_with("HTTP/")) {
    t.response.headers.clear();
    return length;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return length;
  std::string name = ToLower(std::string(line.substr(0, colon)));
  std::string value = Trim(line.substr(colon + 1));
  auto [it, added] = t.response.headers.try_emplace(std::move(name), value);
  if (!added) it->second += ", " + value;
  return length;
}

void SetUp(Transfer& t, const HttpRequest& request) {
  const HttpOptions& o = request.options;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url().c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // several threads: curl must not use signals for timeouts
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Lavimo/1");
  // Packaged files come as file:// addresses when asked for; a server may only redirect to the web.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, o.allowFiles ? "http,https,file" : "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(o.maxRedirects, 0)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(o.timeout.count(), 0)));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(o.connectTimeout.count(), 0)));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, o.caFile.c_str());
  if (o.acceptCompressed) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));  // refused by its length
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

  for (const auto& [name, value] : request.requestHeaders()) {
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  if (request.method() == "POST") {
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip for large forms
    t.mime = curl_mime_init(e);
    for (const HttpFormField& field : request.form().fields()) {
      curl_mimepart* part = curl_mime_addpart(t.mime);
      curl_mime_name(part, field.name.c_str());
      curl_mime_data(part, reinterpret_cast<const char*>(field.data.data()), field.data.size());
      if (field.isFile) {
        curl_mime_filename(part, field.fileName.c_str());
        curl_mime_type(part, field.contentType.c_str());
      }
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
  }
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
}

// A picture being decoded on a thread of its own. Whoever claims it first (the decoder when done, or the
// network worker when the time is up) delivers the answer; the other drops its result.
struct DecodeJob {
  HttpResponse response;  // its body is read by the decoder until the job is claimed
  long long maxPixels = 0;
  std::function<void(std::shared_ptr<HttpResponse>)> deliver;
  std::atomic<bool> claimed{false};
  bool limited = false;
  std::chrono::steady_clock::time_point deadline;
};

// Worker thread: turns curl's outcome into the request's result. True when the answer is a picture that
// passed its checks and is to be decoded.
bool Conclude(Transfer& t, CURLcode code) {
  HttpResponse& r = t.response;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.code);
  if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.result = HttpResult::NetworkError;
    r.error = "answer larger than " + SizeText(t.maxBytes) + "; cut off";
  } else if (t.headersTooLarge) {
    r.result = HttpResult::NetworkError;
    r.error = "answer headers larger than " + SizeText(kMaxHeaderBytes) + "; cut off";
  } else if (code != CURLE_OK) {
    r.result = HttpResult::NetworkError;
    r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  } else if (r.code >= 400) {
    r.result = HttpResult::HttpError;
    r.error = "HTTP status " + std::to_string(r.code);
  } else if (t.wantsImage) {
    // Only the cheap checks here (size, dimensions, chunk lengths): the decoding itself runs elsewhere, so a
    // picture made to be slow never holds up the other transfers.
    std::string error;
    if (CheckImage(r.body, t.maxImagePixels, error)) return true;
    r.result = HttpResult::DataError;
    r.error = std::move(error);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the worker thread

class HttpClient::Worker {
 public:
  explicit Worker(ImageDecoder decoder) : multi_(curl_multi_init()), decoder_(std::move(decoder)) {
    if (!multi_) return;
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    thread_ = std::thread([this] {
      Run();
      ReleaseImageDecoderThreadState();
    });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    // Pictures still decoding are not waited for: their threads finish on their own and deliver nothing.
    for (auto& job : decoding_) job->claimed = true;
    running_.clear();  // removes each easy handle from the multi handle
    incoming_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool ok() const { return multi_ != nullptr; }

  void Add(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
  }

  void Cancel(uint64_t id) {
    std::unique_ptr<Transfer> notStarted;  // freed outside the lock
    {
      std::lock_guard lock(mutex_);
      auto it = std::find_if(incoming_.begin(), incoming_.end(), [id](const auto& t) { return t->id == id; });
      if (it != incoming_.end()) {
        notStarted = std::move(*it);
        incoming_.erase(it);
      } else {
        cancels_.push_back(id);
      }
    }
    if (!notStarted) curl_multi_wakeup(multi_);
  }

 private:
  void Run() {
    std::vector<std::unique_ptr<Transfer>> adding;
    std::vector<uint64_t> cancelling;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        adding.swap(incoming_);
        cancelling.swap(cancels_);
      }
      for (uint64_t id : cancelling)
        std::erase_if(running_, [id](const auto& entry) { return entry.second->id == id; });
      cancelling.clear();
      for (auto& transfer : adding) {
        if (curl_multi_add_handle(multi_, transfer->easy) == CURLM_OK) {
          transfer->multi = multi_;
          running_.emplace_back(transfer->easy, std::move(transfer));
        } else {
          transfer->Fail("cannot start the transfer");
          transfer->deliver(std::make_shared<HttpResponse>(std::move(transfer->response)));
        }
      }
      adding.clear();

      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;  // `message` dies with the handle's removal
        auto it = std::find_if(running_.begin(), running_.end(), [easy](const auto& e) { return e.first == easy; });
        if (it == running_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running_.erase(it);
        if (Conclude(*transfer, code)) StartDecode(*transfer);
        else transfer->deliver(std::make_shared<HttpResponse>(std::move(transfer->response)));
      }
      curl_multi_poll(multi_, nullptr, 0, TendDecodes(), nullptr);
    }
  }

  // Worker thread. Hands the picture to a detached thread of its own (or queues it while kMaxDecodes run);
  // the answer comes from there, or from TendDecodes when the time is up.
  void StartDecode(Transfer& t) {
    auto job = std::make_shared<DecodeJob>();
    job->response = std::move(t.response);
    job->maxPixels = t.maxImagePixels;
    job->deliver = std::move(t.deliver);
    job->limited = t.decodeTimeout.count() > 0;
    job->deadline = std::chrono::steady_clock::now() + t.decodeTimeout;
    waiting_.push_back(job);
    decoding_.push_back(std::move(job));
    TendDecodes();
  }

  void Launch(const std::shared_ptr<DecodeJob>& job) {
    ++*decodesRunning_;
    try {
      std::thread([job, decoder = decoder_, running = decodesRunning_] {
        HttpImage image;
        std::string error;
        const bool ok = decoder(job->response.body, job->maxPixels, image, error);
        ReleaseImageDecoderThreadState();
        if (!job->claimed.exchange(true)) {
          HttpResponse& r = job->response;
          if (ok) {
            r.image = std::move(image);
          } else {
            r.result = HttpResult::DataError;
            r.error = std::move(error);
          }
          job->deliver(std::make_shared<HttpResponse>(std::move(r)));
        }
        --*running;
      }).detach();
    } catch (const std::system_error& e) {
      --*decodesRunning_;
      if (!job->claimed.exchange(true)) {
        job->response.result = HttpResult::DataError;
        job->response.error = std::string("cannot start decoding the picture: ") + e.what();
        job->deliver(std::make_shared<HttpResponse>(std::move(job->response)));
      }
    }
  }

  // Worker thread. Starts queued pictures while decoders are free, ends those whose time is up with an error
  // (their late results are dropped) and forgets those delivered; returns how long the worker may sleep.
  int TendDecodes() {
    while (!waiting_.empty() && decodesRunning_->load() < kMaxDecodes) {
      std::shared_ptr<DecodeJob> job = std::move(waiting_.front());
      waiting_.erase(waiting_.begin());
      if (!job->claimed) Launch(job);
    }
    const auto now = std::chrono::steady_clock::now();
    long long wait = waiting_.empty() ? kIdleWaitMs : kDecodeQueueWaitMs;
    std::erase_if(decoding_, [&](const std::shared_ptr<DecodeJob>& job) {
      if (job->claimed) return true;
      if (!job->limited) return false;
      if (now >= job->deadline) {
        if (job->claimed.exchange(true)) return true;
        HttpResponse late;  // a decoder may still read the job's bytes: the answer gets a copy
        late.result = HttpResult::DataError;
        late.code = job->response.code;
        late.headers = job->response.headers;
        late.body = job->response.body;
        late.error = "the picture took too long to decode; given up";
        job->deliver(std::make_shared<HttpResponse>(std::move(late)));
        return true;
      }
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(job->deadline - now).count();
      wait = std::min(wait, static_cast<long long>(left));
      return false;
    });
    std::erase_if(waiting_, [](const std::shared_ptr<DecodeJob>& job) { return job->claimed.load(); });
    return static_cast<int>(wait);
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stopping_ = false;                              // under mutex_
  std::vector<std::unique_ptr<Transfer>> incoming_;  // under mutex_
  std::vector<uint64_t> cancels_;                      // under mutex_
  std::vector<std::pair<CURL*, std::unique_ptr<Transfer>>> running_;  // worker thread only
  ImageDecoder decoder_;
  std::vector<std::shared_ptr<DecodeJob>> decoding_;  // not yet answered; worker thread only
  std::vector<std::shared_ptr<DecodeJob>> waiting_;   // not yet started, in arrival order; worker thread only
  std::shared_ptr<std::atomic<int>> decodesRunning_ = std::make_shared<std::atomic<int>>(0);
};

// ---------------------------------------------------------------- the client

HttpClient::HttpClient(ImageDecoder decoder) : registry_(std::make_shared<Registry>()) {
  EnsureCurl();
  EnsureImageDecoders();
  worker_ = std::make_shared<Worker>(decoder ? std::move(decoder) : ImageDecoder(DecodeImage));
  if (!worker_->ok()) engine::Log::Error("Http", "HttpClient", "cannot create the transfer engine; every request will fail");
}

HttpClient::~HttpClient() {
  worker_.reset();  // joins the thread and frees every transfer; no answer is posted after this
  auto registry = std::move(registry_);
  for (auto& [id, weak] : *registry)
    if (auto request = weak.lock()) Drop(*request, id, "the HTTP client was closed");
}

size_t HttpClient::activeCount() const { return registry_->size(); }

void HttpClient::WaitForLocalReads(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (localReadsInFlight.load() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (!request) return;
  std::weak_ptr<Registry> weakRegistry = registry_;
  std::weak_ptr<Worker> weakWorker = worker_;
  const uint64_t id = Begin(*request, [weakRegistry, weakWorker](uint64_t id) {
    if (auto registry = weakRegistry.lock()) registry->erase(id);
    if (auto worker = weakWorker.lock()) worker->Cancel(id);
  });
  if (id == 0) return;
  (*registry_)[id] = request;

  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  if (request->options.allowFiles && request->url().starts_with("file://")) {
    transfer->countedLocalRead = true;
    ++localReadsInFlight;
  }
  transfer->deliver = [weakRegistry, id](std::shared_ptr<HttpResponse> response) {
    engine::MainThreadDispatcher::Post([weakRegistry, id, response] {
      auto registry = weakRegistry.lock();
      if (!registry) return;  // the client is gone; it ended its requests itself
      auto it = registry->find(id);
      if (it == registry->end()) return;  // aborted or destroyed meanwhile
      auto owner = it->second.lock();
      registry->erase(it);
      if (owner) Finish(*owner, id, std::move(*response));
    });
  };
  transfer->maxBytes = request->options.maxResponseBytes;
  transfer->wantsImage = request->wantsImage();
  transfer->maxImagePixels = request->options.maxImagePixels;
  transfer->decodeTimeout = request->options.imageDecodeTimeout;

  // A request that cannot start still completes on a later frame, like every other.
  if (request->url().empty()) transfer->Fail("no address");
  else if (!worker_->ok()) transfer->Fail("no transfer engine");
  else if (!(transfer->easy = curl_easy_init())) transfer->Fail("cannot create a transfer");
  if (transfer->response.result != HttpResult::Success) {
    transfer->deliver(std::make_shared<HttpResponse>(std::move(transfer->response)));
    return;
  }
  SetUp(*transfer, *request);
  worker_->Add(std::move(transfer));
}

}  // namespace platform
