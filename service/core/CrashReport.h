// Internal failures of the service layer. Each is written to the log as "Class:Method:code: message" (an error,
// or a warning for CrashWarn) and handed to the crash reporter that network reporting installs; until one is
// installed the log line is all.
#pragma once

#include <functional>
#include <string_view>

namespace service {

struct CrashReport {
  // isWarning: CrashWarn rather than CrashError.
  using Sink = std::function<void(std::string_view _class, std::string_view _method, std::string_view _code,
                                  std::string_view _message, bool isWarning)>;

  static void CrashError(std::string_view _class, std::string_view _method, std::string_view _code,
                         std::string_view _message);
  static void CrashWarn(std::string_view _class, std::string_view _method, std::string_view _code,
                        std::string_view _message);
  // Replaces the reporter (an empty one: log only) and returns the previous one. Main thread only.
  static Sink Install(Sink sink);
};

}  // namespace service
