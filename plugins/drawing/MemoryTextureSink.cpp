/*
 * Keeps textures as packed pixels in a map by handle, where uploads can be read back directly.
 */
#include "plugins/drawing/MemoryTextureSink.h"

#include <cstring>

namespace plugins::drawing {

void MemoryTextureSink::Add(int handle, int width, int height) {
  // Adding a handle again replaces its texture and clears the pixels.
  textures[handle] = RgbaImage{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0u)};
}

bool MemoryTextureSink::TextureSize(int handle, int& width, int& height) {
  const auto it = textures.find(handle);
  if (it == textures.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void MemoryTextureSink::UpdateTexture(int handle, const PixelRect& rect, const uint32_t* rgba, int pitchBytes) {
  const auto it = textures.find(handle);
  if (it == textures.end()) return;
  RgbaImage& t = it->second;
  // A rectangle partly outside is dropped whole, not clipped.
  if (rect.Intersect({0, 0, t.width, t.height}) != rect || rect.Empty()) return;
  for (int y = rect.y0; y < rect.y1; ++y) {
    // rgba starts at the rectangle's top left pixel; its pitch counts bytes, the texture index
    // pixels.
    std::memcpy(&t.pixels[static_cast<size_t>(y) * t.width + rect.x0],
                reinterpret_cast<const uint8_t*>(rgba) + static_cast<size_t>(y - rect.y0) * pitchBytes,
                static_cast<size_t>(rect.Width()) * 4);
  }
}

}  // namespace plugins::drawing
