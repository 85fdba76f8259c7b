// Touch scripts: parsing one script.
#include "engine/input/TouchScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const engine::TouchScript script = engine::TouchScript::Parse(fuzz::Text(data, size), "fuzz.touches");
  // Exactly kMaxEvents events are allowed; one more aborts, which the fuzzer records as a crash on
  // this input.
  if (script.events().size() > engine::TouchScript::kMaxEvents) std::abort();
  return 0;
}
