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

// Distance (in radii) from a pixel to the nearest of the round spots scattered over a grid of cells,
// perCell spots a cell with radii between minRadius and maxRadius; wraps around the tile.
struct Spot {
  float distance = 1e9f;  // in radii
  float dx = 0, dy = 0;   // from the spot's centre, in radii
};

Spot NearestSpot(int x, int y, int cell, int perCell, float minRadius, float maxRadius, uint32_t seed) {
  const int cells = kTile / cell;
  Spot best;
  for (int cy = -1; cy <= 1; ++cy) {
    for (int cx = -1; cx <= 1; ++cx) {
      const int gx = x / cell + cx, gy = y / cell + cy;
      for (int k = 0; k < perCell; ++k) {
        const uint32_t h = Hash(static_cast<uint32_t>((gx % cells + cells) % cells),
                                static_cast<uint32_t>((gy % cells + cells) % cells), seed + 31u * k);
        const float px = gx * cell + (h & 0xFF) / 255.0f * cell, py = gy * cell + ((h >> 8) & 0xFF) / 255.0f * cell;
        const float radius = minRadius + ((h >> 16) & 0xFF) / 255.0f * (maxRadius - minRadius);
        const float dx = (x + 0.5f - px) / radius, dy = (y + 0.5f - py) / radius;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < best.distance) best = {d, dx, dy};
      }
    }
  }
  return best;
}

}  // namespace

const RgbaImage& WashPatterns::Mud() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    const float broad = Noise(x, y, 4, 1), mid = Noise(x, y, 16, 2), fine = Noise(x, y, 32, 5);
    float r = 104 + 40 * broad + 18 * fine, g = 70 + 28 * broad + 12 * fine, b = 38 + 14 * broad + 6 * fine;
    // Dried, paler crust on the high spots and wet, darker clumps in the hollows.
    if (broad > 0.68f) {
      const float k = std::min(1.0f, (broad - 0.68f) / 0.12f);
      r += 34 * k, g += 28 * k, b += 20 * k;
    }
    const Spot clump = NearestSpot(x, y, 32, 2, 3.0f, 9.0f, 3);
    if (clump.distance < 1.0f) {
      const float k = 0.72f + 0.2f * clump.distance;
      r *= k, g *= k, b *= k;
    }
    return pixel::Pack(Byte(r), Byte(g), Byte(b), Byte(226 + 29 * mid));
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
    // Soft white lather with bubbles of many sizes: a thin bluish rim and a shine at the top left of each.
    const Spot big = NearestSpot(x, y, 32, 3, 5.0f, 11.0f, 7);
    const Spot small = NearestSpot(x, y, 16, 3, 1.5f, 4.0f, 8);
    const Spot& s = big.distance < 1.0f ? big : small;
    float shade = 246 + 6 * Noise(x, y, 16, 12);
    float r = shade, g = shade, b = shade + 4;
    if (s.distance < 1.0f) {
      const float rim = std::clamp((s.distance - 0.72f) / 0.28f, 0.0f, 1.0f);
      r -= 40 * rim, g -= 30 * rim, b -= 14 * rim;
      const float sx = s.dx + 0.38f, sy = s.dy + 0.38f;
      if (sx * sx + sy * sy < 0.06f) r = g = b = 255;
    }
    return pixel::Pack(Byte(r), Byte(g), Byte(b), Byte(s.distance < 1.0f ? 248 : 238));
  });
  return tile;
}

const RgbaImage& WashPatterns::Water() {
  static const RgbaImage tile = MakeTile([](int x, int y) {
    // A faint gloss with running streaks and droplets that catch the light.
    const float streak = Noise(x * 4.0f, y * 0.35f, 16, 9);
    float r = 255, g = 255, b = 255, a = 16 + 40 * std::max(0.0f, streak - 0.6f) / 0.4f;
    const Spot drop = NearestSpot(x, y, 16, 1, 1.6f, 3.6f, 10);
    if (drop.distance < 1.0f) {
      r = 170, g = 215, b = 255, a = 120;
      const float sx = drop.dx + 0.35f, sy = drop.dy + 0.35f;
      if (sx * sx + sy * sy < 0.12f) r = g = b = 255, a = 230;
    }
    return pixel::Pack(Byte(r), Byte(g), Byte(b), Byte(a));
  });
  return tile;
}

const RgbaImage& WashPatterns::Clear() {
  static const RgbaImage tile{1, 1, {0u}};
  return tile;
}

}  // namespace plugins::drawing
