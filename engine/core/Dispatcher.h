// Runs work posted from any thread on the main thread, once per frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  // Thread-safe. The work runs during the next frame's dispatch phase.
  static void Post(std::function<void()> work);
  // Main thread: runs everything posted before this call; work posted while running waits a frame.
  static void Drain();
  static void Clear();
  static size_t pending();
};

}  // namespace engine
