// Sprite sidecars (<name>.sprite.json: ppu, pivot, border): one sidecar next to a small picture, loaded as a
// sprite the way the game loads one.
#include <SDL.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A 2 x 2 PNG, written once next to every sidecar.
const uint8_t kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
    0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00,
    0x47, 0xca, 0x07, 0xf9, 0x67, 0x59, 0x6e, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    fuzz::QuietLog();
    const std::filesystem::path f = fuzz::ScratchFolder() / "sidecars";
    std::filesystem::create_directories(f);
    fuzz::WriteFile(f / "Pic.png", kPicture, sizeof kPicture);
    engine::Resources::SetRoot(f.string());
    engine::RegisterSpriteLoaders();
    return f;
  }();
  fuzz::WriteFile(folder / "Pic.sprite.json", data, size);
  engine::Resources::ClearCache();
  if (auto sprite = engine::Resources::Load<engine::Sprite>("Pic")) (void)sprite->bounds();
  return 0;
}
