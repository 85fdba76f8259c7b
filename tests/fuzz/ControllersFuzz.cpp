// Animator controllers: triggers, states and transitions of one controller file (its clips are not there).
#include "engine/anim/AnimationAssets.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    engine::AnimationAssets::SetRoot((fuzz::ScratchFolder() / "no-assets").string());
    return true;
  }();
  (void)ready;
  (void)engine::AnimationAssets::ControllerFromText("Fuzz/Controller", fuzz::Text(data, size));
  engine::AnimationAssets::ClearCache();
  return 0;
}
