// The desktop HTTP client: libcurl's multi interface driven by one worker thread. Answers reach the main thread
// through the main-thread dispatcher, which the world drains once a frame; requests are read there.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/http/HttpRequest.h"

namespace platform {

class HttpClient final : public IHttpClient {
 public:
  // Starts the worker thread. Main thread. Pictures are decoded by `decoder` (DecodeImage when empty), each on
  // a thread of its own.
  explicit HttpClient(ImageDecoder decoder = {});
  // Main thread. Ends every transfer at once (no waiting for servers): requests not yet done end with a
  // NetworkError "the HTTP client was closed" and no callback; answers already on their way are dropped.
  // Pictures still decoding are not waited for.
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Send(const std::shared_ptr<HttpRequest>& request) override;

  // Requests sent through this client and not yet done (main thread's view).
  size_t activeCount() const;

  // Blocks until every packaged file (file:// address) being read by any client has its answer posted to the
  // main thread, or until `limit` has passed. A fixed-step run calls it after each frame, so a file asked for
  // in one frame arrives in the next however long the disk takes. Main thread.
  static void WaitForLocalReads(std::chrono::milliseconds limit);

 private:
  class Worker;
  // Requests in flight by transfer id; main thread only. Shared so answers and cancels can see if it is gone.
  using Registry = std::unordered_map<uint64_t, std::weak_ptr<HttpRequest>>;
  std::shared_ptr<Registry> registry_;
  std::shared_ptr<Worker> worker_;
};

}  // namespace platform
