// Textures kept in memory, for tests and tools that look at what the painter uploads.
#pragma once

#include <map>

#include "plugins/drawing/DrawingPorts.h"

namespace plugins::drawing {

class MemoryTextureSink : public ITextureSink {
 public:
  // A transparent texture of the given size under handle.
  void Add(int handle, int width, int height);

  bool TextureSize(int handle, int& width, int& height) override;
  // Copies the rows into the texture; an unknown handle or a rectangle outside it is ignored.
  void UpdateTexture(int handle, const PixelRect& rect, const uint32_t* rgba, int pitchBytes) override;

  std::map<int, RgbaImage> textures;
};

}  // namespace plugins::drawing
