// Animation clips: curves, sprite frames and events of one clip file.
#include "engine/anim/AnimationAssets.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  engine::AnimationClipRef clip = engine::AnimationAssets::ClipFromText("Fuzz/Clip", fuzz::Text(data, size));
  if (clip) (void)clip->length();
  engine::AnimationAssets::ClearCache();
  return 0;
}
