// Server answers: one answer read as each record the servers send.
#include "service/core/CrashReport.h"
#include "service/net/NetRecords.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    service::CrashReport::Install([](auto&&...) {});
    return true;
  }();
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);
  service::TVarnex_Init().Parse(text);  // no local store: nothing is applied
  service::TVarnex_Reward().Parse(text);
  service::TRate().Parse(text);
  service::TQueue().Parse(text);
  service::TVarnex_Scenario().Parse(text);
  service::TEvents().Parse(text);
  return 0;
}
