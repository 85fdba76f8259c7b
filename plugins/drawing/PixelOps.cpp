/*
 * Converts packed pixels between straight and premultiplied alpha, dividing through a table of
 * factors built on first use.
 */
#include "plugins/drawing/PixelOps.h"

#include <array>
#include <cmath>

namespace plugins::drawing::pixel {
const float* UnpremultiplyFactors() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int a = 1; a < 256; ++a) t[static_cast<size_t>(a)] = 255.0f / static_cast<float>(a);
    return t;
  }();
  return table.data();
}

uint32_t Premultiply(uint32_t straight) {
  const uint32_t a = Alpha(straight);
  // Scale shrinks alpha too (128 would become 64), so the original is put back.
  return (Scale(straight, a) & 0x00FFFFFFu) | (a << 24);
}

uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = Alpha(p);
  if (a == 255u || a == 0u) return a == 0u ? 0u : p;
  const float k = UnpremultiplyFactors()[a];
  auto channel = [k](uint32_t c) {
    const long v = std::lrint(static_cast<float>(c) * k);
    // A channel above its alpha, such as 200 at alpha 100, gives 510 and would spill into the
    // next.
    return static_cast<uint32_t>(v > 255 ? 255 : v);
  };
  return Pack(channel(p & 0xFFu), channel((p >> 8) & 0xFFu), channel((p >> 16) & 0xFFu), a);
}

}  // namespace plugins::drawing::pixel
