/*
 * Writes each report to the log and then passes it to one replaceable sink. Both public calls go
 * through Report and differ only in the warning flag, which picks the log level and is handed on.
 */
#include "service/core/CrashReport.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace service {
namespace {

CrashReport::Sink& Current() {
  static CrashReport::Sink sink;
  return sink;
}

void Report(std::string_view cls, std::string_view method, std::string_view code, std::string_view message,
            bool isWarning) {
  // Code "E7" and message "no page" give "E7: no page"; an empty code leaves the message alone.
  std::string detail(code);
  if (!detail.empty()) detail += ": ";
  detail += message;
  // A warning is something the layer expected and recovers from (an empty answer while offline): not an error.
  if (isWarning) {
    engine::Log::Warning(std::string(cls) + ":" + std::string(method) + ":" + detail);
  } else {
    engine::Log::Error(cls, method, detail);
  }
  // The sink gets the views themselves, so it must copy any text it keeps.
  if (Current()) Current()(cls, method, code, message, isWarning);
}

}  // namespace

void CrashReport::CrashError(std::string_view _class, std::string_view _method, std::string_view _code,
                             std::string_view _message) {
  Report(_class, _method, _code, _message, false);
}

void CrashReport::CrashWarn(std::string_view _class, std::string_view _method, std::string_view _code,
                            std::string_view _message) {
  Report(_class, _method, _code, _message, true);
}

// The previous sink is returned so that a caller can put it back; installing an empty one ends the
// forwarding.
CrashReport::Sink CrashReport::Install(Sink sink) { return std::exchange(Current(), std::move(sink)); }

}  // namespace service
