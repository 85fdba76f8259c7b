// What the car painter needs from the engine: decoded images by path and textures to upload into.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plugins::drawing {

// Half-open pixel rectangle [x0, x1) x [y0, y1); rows count from the top of an image.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  // Grows to cover other too (an empty rectangle adds nothing). Inline: the painter unites a row at a time.
  void Unite(const PixelRect& other) {
    if (other.Empty()) return;
    if (Empty()) {
      *this = other;
      return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
  }
  PixelRect Intersect(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

// A decoded image: straight (not premultiplied) alpha, top row first, each pixel the bytes R, G, B, A in memory.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Valid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads an image by its plugin path (relative to the packaged assets); nothing when it is missing or broken.
class IImageLoader {
 public:
  virtual ~IImageLoader() = default;
  virtual std::optional<RgbaImage> LoadImage(std::string_view pluginPath) = 0;
};

// The run-time textures the game shows; the painter writes its canvases into them.
class ITextureSink {
 public:
  virtual ~ITextureSink() = default;
  // False when the engine has no texture behind the handle.
  virtual bool TextureSize(int handle, int& width, int& height) = 0;
  // Replaces the pixels of rect (texture pixels, top row first) with rows of rgba, pitchBytes apart.
  // Pixels use the same layout as RgbaImage (straight alpha, bytes R, G, B, A).
  virtual void UpdateTexture(int handle, const PixelRect& rect, const uint32_t* rgba, int pitchBytes) = 0;
};

}  // namespace plugins::drawing
