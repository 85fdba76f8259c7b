// Downloaded pictures: the checks and the PNG/JPEG decoder on one answer body.
#include <vector>

#include "platform/http/HttpImage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    platform::EnsureImageDecoders();
    return true;
  }();
  (void)ready;
  const std::vector<uint8_t> bytes(data, data + size);
  platform::HttpImage image;
  std::string error;
  // A smaller cap than the game's keeps each run's memory small; the checks are the same.
  if (platform::DecodeImage(bytes, 1024 * 1024, image, error) &&
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    std::abort();
  return 0;
}
