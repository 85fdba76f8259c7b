/*
 * Computes the soft brush falloff for a single distance, and fills a square mask by applying it at
 * each pixel centre.
 */
#include "plugins/drawing/BrushProfile.h"

#include <algorithm>
#include <cmath>

namespace plugins::drawing {

// With radius 10 the fade is 4 wide: distance 6 gives 255, 8 gives 128, 10 gives 0. The lower
// bound avoids dividing by zero.
uint8_t BrushProfile::Coverage(float distance, float radius) {
  const float edge = 1.0f / std::max(radius * kSoftEdge, 1e-3f);
  const float c = std::clamp((radius - distance) * edge, 0.0f, 1.0f);
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

std::vector<uint8_t> BrushProfile::RoundStamp(float radius, int& size) {
  size = std::max(1, static_cast<int>(std::ceil(radius * 2.0f)));
  std::vector<uint8_t> mask(static_cast<size_t>(size) * size);
  const float centre = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      mask[static_cast<size_t>(y) * size + x] = Coverage(std::sqrt(dx * dx + dy * dy), radius);
    }
  }
  return mask;
}

}  // namespace plugins::drawing
