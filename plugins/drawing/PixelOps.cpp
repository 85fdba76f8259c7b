#include "plugins/drawing/PixelOps.h"

#include <array>

namespace plugins::drawing::pixel {
namespace {

// 255 x 65536 / a, so that c x table[a] >> 16 undoes premultiplication by a.
const std::array<uint32_t, 256>& ReciprocalTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  return table;
}

}  // namespace

uint32_t Premultiply(uint32_t straight) {
  const uint32_t a = Alpha(straight);
  return (Scale(straight, a) & 0x00FFFFFFu) | (a << 24);
}

uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = Alpha(p);
  if (a == 255u || a == 0u) return a == 0u ? 0u : p;
  const uint32_t k = ReciprocalTable()[a];
  auto channel = [k](uint32_t c) {
    const uint32_t v = (c * k + 32768u) >> 16;
    return v > 255u ? 255u : v;
  };
  return Pack(channel(p & 0xFFu), channel((p >> 8) & 0xFFu), channel((p >> 16) & 0xFFu), a);
}

}  // namespace plugins::drawing::pixel
