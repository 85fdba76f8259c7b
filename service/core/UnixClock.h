// The service layer's clock for stored times: whole seconds since 1 January 1970 UTC, truncated.
#pragma once

#include <functional>

namespace service {

struct UnixClock {
  static long long Now();
  // Replaces the system clock (tests); an empty function restores it. Returns the previous one.
  static std::function<long long()> Install(std::function<long long()> clock);
};

}  // namespace service
