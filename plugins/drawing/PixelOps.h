// Packed 8-bit RGBA arithmetic on pixels laid out as the bytes R, G, B, A (little-endian uint32).
#pragma once

#include <cstdint>

namespace plugins::drawing::pixel {

constexpr uint32_t kLowMask = 0x00FF00FFu;

inline uint32_t Alpha(uint32_t p) { return p >> 24; }

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// Every channel times m / 255, rounded.
inline uint32_t Scale(uint32_t p, uint32_t m) {
  uint32_t rb = (p & kLowMask) * m + 0x00800080u;
  rb = ((rb + ((rb >> 8) & kLowMask)) >> 8) & kLowMask;
  uint32_t ga = ((p >> 8) & kLowMask) * m + 0x00800080u;
  ga = (ga + ((ga >> 8) & kLowMask)) & ~kLowMask;
  return rb | ga;
}

// Premultiplied source over premultiplied destination.
inline uint32_t Over(uint32_t src, uint32_t dst) { return src + Scale(dst, 255u - Alpha(src)); }

// Premultiplied source atop destination: the source shows only where the destination has coverage.
inline uint32_t Atop(uint32_t src, uint32_t dst) {
  const uint32_t da = Alpha(dst);
  const uint32_t colour = (Scale(src, da) + Scale(dst, 255u - Alpha(src))) & 0x00FFFFFFu;
  return colour | (da << 24);
}

// a x (1 - t) + b x t per channel, t in 0..255.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t) { return Scale(a, 255u - t) + Scale(b, t); }

uint32_t Premultiply(uint32_t straight);
// Channels times 255 / alpha, rounded to nearest; the vector path uses the same factors and rounding.
uint32_t Unpremultiply(uint32_t premultiplied);
// 255 / a for a = 0..255 (0 for a = 0).
const float* UnpremultiplyFactors();

}  // namespace plugins::drawing::pixel
