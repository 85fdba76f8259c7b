/*
 * Gives the time in whole seconds since 1970, from the system clock unless Install has put another
 * function in its place.
 */
#include "service/core/UnixClock.h"

#include <chrono>
#include <utility>

namespace service {
namespace {
// Empty until Install fills it, which selects the system clock.
std::function<long long()>& Installed() {
  static std::function<long long()> clock;
  return clock;
}
}  // namespace

long long UnixClock::Now() {
  if (Installed()) return Installed()();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::function<long long()> UnixClock::Install(std::function<long long()> clock) {
  return std::exchange(Installed(), std::move(clock));
}

}  // namespace service
