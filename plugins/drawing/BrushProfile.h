// The round soft brush: full strength in the middle, fading to nothing over the outer part of its radius.
#pragma once

#include <cstdint>
#include <vector>

namespace plugins::drawing {

struct BrushProfile {
  // Share of the radius over which the edge fades out.
  static constexpr float kSoftEdge = 0.4f;

  // Coverage 0..255 of a pixel whose centre lies distance away from the brush centre line.
  static uint8_t Coverage(float distance, float radius);

  // One round stamp as an 8-bit mask of size x size pixels, centred in the square; the same falloff as strokes.
  static std::vector<uint8_t> RoundStamp(float radius, int& size);
};

}  // namespace plugins::drawing
