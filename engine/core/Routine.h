// Routines: C++20 coroutines that wait a frame or some seconds, run per component, started and stopped by name.
//
//   Routine Blink() { while (true) { Show(); co_await Seconds{0.5f}; Hide(); co_await NextFrame{}; } }
//   StartRoutine("Blink", Blink());
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct Frames { int count = 1; };
struct Seconds { float seconds = 0; };          // game time: follows the time scale
struct SecondsRealtime { float seconds = 0; };  // real time: ignores the time scale
struct WaitUntil { std::function<bool()> condition; };

// What a suspended routine waits for; checked once per frame in the routine phase.
struct RoutineWait {
  enum class Kind { Frames, GameTime, RealTime, Condition } kind = Kind::Frames;
  long long resumeFrame = 0;  // Frames: resume on or after this frame
  double until = 0;           // GameTime / RealTime
  std::function<bool()> condition;
  long long suspendFrame = 0;  // never resume in the frame of suspension
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Frames f);
    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(SecondsRealtime s);
    std::suspend_always await_transform(WaitUntil w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

}  // namespace engine
