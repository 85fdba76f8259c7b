/*
 * Collects work from any thread in one queue under a mutex, for the main thread to run.
 */
#include "engine/core/Dispatcher.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // The lock covers only the swap, so running work can call Post without a deadlock; it lands in
    // the emptied queue.
    batch.swap(g_queue);
  }
  for (auto& work : batch) work();
}

void MainThreadDispatcher::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

size_t MainThreadDispatcher::pending() {
  std::lock_guard lock(g_mutex);
  return g_queue.size();
}

}  // namespace engine
