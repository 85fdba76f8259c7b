/*
 * Turns each co_await in a routine into a RoutineWait stored in its promise, for the scheduler to
 * read while the routine is suspended. Every overload returns suspend_always, so a wait always
 * suspends, even for zero seconds. Deadlines are fixed from the world clock at that moment.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Starting from a fresh record also clears the condition of an earlier WaitUntil.
RoutineWait Waiting(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  w.suspendFrame = World::Get().clock().frameCount;
  return w;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  // The game never throws to its callers: a throwing routine ends and says why.
  try {
    // Rethrows the exception being handled so that its type can be examined.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Waiting(RoutineWait::Kind::Frames);
  wait.resumeFrame = wait.suspendFrame + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Frames f) {
  wait = Waiting(RoutineWait::Kind::Frames);
  // Counts below 1 are raised to 1, so Frames{0} in frame 10 resumes at 11.
  wait.resumeFrame = wait.suspendFrame + (f.count < 1 ? 1 : f.count);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  wait = Waiting(RoutineWait::Kind::GameTime);
  wait.until = World::Get().clock().time + s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
  wait = Waiting(RoutineWait::Kind::RealTime);
  wait.until = World::Get().clock().unscaledTime + s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Waiting(RoutineWait::Kind::Condition);
  // Whatever the condition captured by reference must outlive the wait.
  wait.condition = std::move(w.condition);
  return {};
}

}  // namespace engine
