/*
 * Carries one HTTP request from built to sent to done. Begin stamps a request with a nonzero
 * transfer id and stores the client's cancel function; after that the first of Finish, Drop or
 * Abort sets done_, and the later ones return early. Of these three, Finish alone runs the
 * completion callback. The request's fields have no lock, so calls on one request must not overlap
 * between threads. Text that goes to the log passes its address through MaskSecrets and leaves
 * header values out.
 */
#include "platform/http/HttpRequest.h"

#include <atomic>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace platform {
namespace {

std::string ToLower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative arguments, and a plain char above 127 may be negative, hence
  // the unsigned char step.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Incremented before use, so the first id is 1 and 0 stays free to mean "not sent".
std::atomic<uint64_t> g_lastTransferId{0};

}  // namespace

const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "in progress";
    case HttpResult::Success: return "success";
    case HttpResult::NetworkError: return "network error";
    case HttpResult::HttpError: return "HTTP error";
    case HttpResult::DataError: return "data error";
  }
  return "?";
}

HttpRequest::HttpRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  // make_shared cannot reach the private constructor, so the object is created with new here.
  return std::shared_ptr<HttpRequest>(new HttpRequest("GET", std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, const HttpQuery& query) {
  return Get(AppendQuery(std::move(url), query));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, HttpForm form) {
  auto request = std::shared_ptr<HttpRequest>(new HttpRequest("POST", std::move(url)));
  request->form_ = std::move(form);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::GetImage(std::string url) {
  auto request = Get(std::move(url));
  request->wantsImage_ = true;
  return request;
}

HttpRequest::~HttpRequest() {
  // An unsent request has no cancel_, and a finished one has cleared it, so this stops just a
  // transfer still running. The client gets the id, not the dying object.
  if (cancel_ && !done_) cancel_(transferId_);
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
  if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) {
    // The value may be a secret: name only.
    engine::Log::Error("Http", "SetRequestHeader",
                       "refused header '" + (HasLineBreak(name) ? std::string("?") : name) +
                           "': empty name, colon or line break");
    return;
  }
  if (isSent()) {
    engine::Log::Error("Http", "SetRequestHeader", "'" + name + "' set after the request was sent; ignored");
    return;
  }
  // A repeated name replaces the value but keeps the first spelling and position: "Accept"
  // followed by "ACCEPT" leaves one entry, named "Accept".
  for (auto& [existing, existingValue] : headers_) {
    if (ToLower(existing) == ToLower(name)) {
      existingValue = std::move(value);
      return;
    }
  }
  headers_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::Abort() {
  if (!isSent() || done_) return;
  auto cancel = std::move(cancel_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; the
  // destructor tests this field.
  cancel_ = nullptr;
  if (cancel) cancel(transferId_);
  done_ = true;
  response_ = {};
  response_.result = HttpResult::NetworkError;
  response_.error = "aborted";
  engine::Log::Debug("Http:" + LogMethod() + ":" + DescribeForLog() + ": aborted");
}

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
  // Stored names are in lower case, so lowering the argument is enough to ignore case.
  auto it = response_.headers.find(ToLower(name));
  return it == response_.headers.end() ? std::string() : it->second;
}

std::shared_ptr<engine::Texture> HttpRequest::CreateTexture(std::string name) const {
  if (!response_.image) return nullptr;
  // The URL serves as a name only in masked form, because a texture name can be shown or logged
  // elsewhere.
  return platform::CreateTexture(*response_.image, name.empty() ? MaskSecrets(url_) : std::move(name));
}

std::string HttpRequest::LogMethod() const {
  if (wantsImage_) return "GetImage";
  return method_ == "POST" ? "Post" : "Get";
}

// ---------------------------------------------------------------- client side

uint64_t IHttpClient::Begin(HttpRequest& request, std::function<void(uint64_t)> cancel) {
  // Refusing a second send keeps the id fixed for the request's whole life, which the id checks in
  // Finish and Drop rely on.
  if (request.isSent()) {
    engine::Log::Error("Http", "Send", request.DescribeForLog() + ": this request was sent before; ignored");
    return 0;
  }
  request.transferId_ = ++g_lastTransferId;
  request.cancel_ = std::move(cancel);
  engine::Log::Debug("Http:" + request.LogMethod() + ":" + request.DescribeForLog());
  return request.transferId_;
}

void IHttpClient::Finish(HttpRequest& request, uint64_t id, HttpResponse response) {
  // An answer that arrives after Abort or Drop stops here, so it can neither overwrite the stored
  // result nor run the callback.
  if (request.done_ || request.transferId_ != id) return;
  request.done_ = true;
  request.cancel_ = nullptr;
  request.response_ = std::move(response);
  if (request.response_.result != HttpResult::Success) {
    // The error text is masked too, since it may quote the address.
    engine::Log::Error("Http", request.LogMethod(), MaskSecrets(request.url_) + ": " + MaskSecrets(request.response_.error));
  }
  if (request.onComplete_) {
    // Done state and response are already in place, so the callback can read them. Running a local
    // copy lets it set a new callback without destroying the function being executed, and frees
    // its captures afterwards, even a pointer to this same request.
    auto callback = std::move(request.onComplete_);  // at most once
    request.onComplete_ = nullptr;
    callback(request);
  }
}

void IHttpClient::Drop(HttpRequest& request, uint64_t id, std::string reason) {
  if (request.done_ || request.transferId_ != id) return;
  request.done_ = true;
  request.cancel_ = nullptr;
  // Releases whatever the callback captured, since it will not run now.
  request.onComplete_ = nullptr;
  request.response_ = {};
  request.response_.result = HttpResult::NetworkError;
  request.response_.error = std::move(reason);
}

std::string HttpRequest::DescribeForLog() const {
  std::string line = MaskSecrets(url_);
  if (!headers_.empty()) {
    line += " headers";
    for (const auto& header : headers_) line += " " + header.first + "=***";
  }
  return line;
}

}  // namespace platform
