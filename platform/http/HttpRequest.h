// One HTTP request and, once it is done, its answer: GET with query parameters, multipart form POST, or a
// picture download. Made and read on the main thread; an IHttpClient carries it out in the background.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/HttpForm.h"
#include "platform/http/HttpImage.h"
#include "platform/http/HttpUrl.h"

namespace engine {
class Texture;
}

namespace platform {

enum class HttpResult {
  InProgress,    // not sent yet, or not done
  Success,
  NetworkError,  // no answer: refused, DNS, TLS, timeout, answer too large, aborted, scheme not allowed, no file
  HttpError,     // the server answered with a status of 400 or more
  DataError,     // the answer came but is not what was asked for (a picture that does not decode)
};

const char* HttpResultName(HttpResult result);

struct HttpOptions {
  std::chrono::milliseconds timeout{30000};         // the whole transfer; 0 = no limit
  std::chrono::milliseconds connectTimeout{10000};  // reaching the server
  int maxRedirects = 5;                             // 0: redirects are not followed
  size_t maxResponseBytes = 8u << 20;               // body after decoding; more ends the request with an error
  bool acceptCompressed = false;                    // send "Accept-Encoding: gzip, deflate" and decode the answer
  std::string caFile;                               // PEM file of trusted certificates instead of the system's
  bool allowFiles = false;                          // also read file:// addresses (packaged assets); off, so an
                                                    // address from a server cannot read local files
  long long maxImagePixels = kDefaultMaxImagePixels;
  // A picture still decoding after this long is given up (a DataError); its late result is dropped.
  std::chrono::milliseconds imageDecodeTimeout{10000};
};

// What a finished transfer produced; filled by a client, handed to the request on the main thread.
struct HttpResponse {
  HttpResult result = HttpResult::Success;
  long code = 0;                               // HTTP status, 0 when there was none (network error, file://)
  std::string error;                           // why it failed; empty on success
  std::map<std::string, std::string> headers;  // of the final answer; names in lower case
  std::vector<uint8_t> body;
  std::optional<HttpImage> image;              // picture downloads that decoded
};

class HttpRequest {
 public:
  // Called once on the main thread when the request is done (not when it is aborted or its client is closed).
  using Callback = std::function<void(HttpRequest&)>;

  static std::shared_ptr<HttpRequest> Get(std::string url);
  static std::shared_ptr<HttpRequest> Get(std::string url, const HttpQuery& query);
  static std::shared_ptr<HttpRequest> Post(std::string url, HttpForm form);
  // A GET whose answer is decoded (PNG or JPEG) into image(); a picture that does not decode is a DataError.
  static std::shared_ptr<HttpRequest> GetImage(std::string url);

  // Ends a running transfer; its callback never runs.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Before sending. An empty value sends the header with no value. A name or value with a line break (or a name
  // with a colon or nothing in it) is refused with a log line, so an answer cannot smuggle extra headers in.
  void SetRequestHeader(std::string name, std::string value);
  void SetOnComplete(Callback callback) { onComplete_ = std::move(callback); }
  HttpOptions options;

  // Ends the transfer now: the request is done with a NetworkError "aborted"; the callback does not run.
  void Abort();

  const std::string& method() const { return method_; }  // "GET" or "POST"
  const std::string& url() const { return url_; }
  const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return headers_; }
  const HttpForm& form() const { return form_; }
  bool wantsImage() const { return wantsImage_; }

  bool isSent() const { return transferId_ != 0; }
  bool isDone() const { return done_; }
  HttpResult result() const { return done_ ? response_.result : HttpResult::InProgress; }
  bool succeeded() const { return result() == HttpResult::Success; }
  bool isNetworkError() const { return result() == HttpResult::NetworkError; }
  bool isHttpError() const { return result() == HttpResult::HttpError; }
  bool isDataError() const { return result() == HttpResult::DataError; }
  long responseCode() const { return response_.code; }
  const std::string& error() const { return response_.error; }

  // Case-insensitive; empty when the answer had no such header.
  std::string GetResponseHeader(std::string_view name) const;
  const std::map<std::string, std::string>& responseHeaders() const { return response_.headers; }
  const std::vector<uint8_t>& bytes() const { return response_.body; }
  std::string text() const { return {response_.body.begin(), response_.body.end()}; }
  // The decoded picture of a successful GetImage, else null.
  const HttpImage* image() const { return response_.image ? &*response_.image : nullptr; }
  // An engine texture of image(), named `name` (the URL when empty); null when there is no picture.
  std::shared_ptr<engine::Texture> CreateTexture(std::string name = {}) const;

 private:
  friend class IHttpClient;
  HttpRequest(std::string method, std::string url);

  // The log line's detail: the address with token values masked, header names with their values masked.
  std::string DescribeForLog() const;

  // The log line's method part: "Get", "Post", "GetImage".
  std::string LogMethod() const;

  std::string method_;
  std::string url_;
  std::vector<std::pair<std::string, std::string>> headers_;
  HttpForm form_;
  bool wantsImage_ = false;
  Callback onComplete_;

  uint64_t transferId_ = 0;       // set when sent; a late answer for another id is ignored
  std::function<void(uint64_t)> cancel_;  // given by the client; stops transfer `id` in the background
  bool done_ = false;
  HttpResponse response_;
};

// What carries requests out. The desktop client is HttpClient (libcurl); tests of other modules may derive a
// fake that completes requests with scripted answers through Begin and Finish.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Main thread. Starts the transfer; the request completes on a later frame. A request is sent once: a second
  // Send is refused with a log line.
  virtual void Send(const std::shared_ptr<HttpRequest>& request) = 0;

 protected:
  // Marks the request as sent and returns its transfer id (0 and a log line if it was sent before).
  // `cancel` is run, on the main thread, when the request is aborted or destroyed before it is done.
  static uint64_t Begin(HttpRequest& request, std::function<void(uint64_t id)> cancel);
  // Main thread. Hands the answer to the request if it still waits for transfer `id`, logs a failure and runs
  // the callback; otherwise does nothing.
  static void Finish(HttpRequest& request, uint64_t id, HttpResponse response);
  // Main thread. Ends a request that waits for `id` with a NetworkError, without a callback.
  static void Drop(HttpRequest& request, uint64_t id, std::string reason);
};

}  // namespace platform
