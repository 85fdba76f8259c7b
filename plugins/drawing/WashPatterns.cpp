#include "plugins/drawing/WashPatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "plugins/drawing/PixelOps.h"

namespace plugins::drawing {
namespace {

constexpr int kTile = 128;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth value noise in 0..1 that wraps around the tile, so tiles join without seams.
float Noise(float x, float y, int cells, uint32_t seed) {
  const float fx = x * cells / kTile, fy = y * cells / kTile;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - ix, ty = fy - iy;
  auto v = [&](int cx, int cy) {
    return (Hash(static_cast<uint32_t>((cx % cells + cells) % cells), static_cast<uint32_t>((cy % cells + cells) % cells),
                 seed) & 0xFFFFu) / 65535.0f;
  };
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  const float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

RgbaImage MakeTile(const std::function<uint32_t(int, int)>& shade) {
  RgbaImage image{kTile, kTile, std::vector<uint32_t>(static_cast<size_t>(kTile) * kTile)};
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) image.pixels[static_cast<size_t>(y) * kTile + x] = shade(x, y);
  }
  return image;
}

}  // namespace

const RgbaImage& WashPatterns::Mud() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    const float n = 0.6f * Noise(x, y, 4, 1) + 0.4f * Noise(x, y, 16, 2);
    const float clod = Noise(x, y, 8, 3) > 0.62f ? 0.7f : 1.0f;
    return pixel::Pack(Byte((96 + 60 * n) * clod), Byte((62 + 40 * n) * clod), Byte((30 + 20 * n) * clod),
                       Byte(205 + 50 * n));
  });
  return tile;
}

const RgbaImage& WashPatterns::Grime() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    const float n = Noise(x, y, 8, 4);
    return pixel::Pack(150, 120, 80, Byte(n > 0.45f ? 140 * (n - 0.45f) / 0.55f + 40 : 0));
  });
  return tile;
}

const RgbaImage& WashPatterns::Foam() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    // Bubbles on a jittered grid: each cell holds one circle with a darker rim.
    constexpr int kCell = 16;
    float best = 1e9f;
    for (int cy = -1; cy <= 1; ++cy) {
      for (int cx = -1; cx <= 1; ++cx) {
        const int gx = ((x / kCell + cx) % (kTile / kCell) + kTile / kCell) % (kTile / kCell);
        const int gy = ((y / kCell + cy) % (kTile / kCell) + kTile / kCell) % (kTile / kCell);
        const uint32_t h = Hash(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy), 7);
        const float px = (x / kCell + cx) * kCell + 3 + (h & 7), py = (y / kCell + cy) * kCell + 3 + ((h >> 3) & 7);
        const float radius = 5.0f + ((h >> 6) & 3);
        const float d = std::hypot(x + 0.5f - px, y + 0.5f - py) / radius;
        best = std::min(best, d);
      }
    }
    const float rim = best < 1.0f ? std::clamp((best - 0.7f) / 0.3f, 0.0f, 1.0f) : 1.0f;
    const float shine = best < 0.35f ? 1.0f : 0.0f;
    const float shade = 250 - 45 * rim + 5 * shine;
    return pixel::Pack(Byte(shade), Byte(shade + 2), Byte(255), Byte(best < 1.0f ? 245 : 215));
  });
  return tile;
}

const RgbaImage& WashPatterns::Water() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    const float streak = Noise(x * 0.25f, y, 16, 9);
    const float a = 50 + 70 * std::max(0.0f, streak - 0.55f) / 0.45f;
    return pixel::Pack(120, 190, 255, Byte(a));
  });
  return tile;
}

const RgbaImage& WashPatterns::Clear() {
  static const RgbaImage tile{1, 1, {0u}};
  return tile;
}

}  // namespace plugins::drawing
