// A picture in memory (RGBA, 8 bits a channel, rows top to bottom) and its copy on the graphics device.
// Streaming textures are changed by sub-rectangle many times a second (the car painter); the changed area
// is uploaded once, when the texture is next drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
  bool empty() const { return width <= 0 || height <= 0; }
};

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  // An empty (transparent) texture.
  static std::shared_ptr<Texture> Create(int width, int height, std::string name = {}, bool streaming = false);
  // From straight-alpha RGBA bytes (R, G, B, A in memory), pitch = bytes per row.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, int pitch,
                                             std::string name = {}, bool streaming = false);
  // Decodes PNG or JPEG bytes; null (and a log line naming `name`) when they are not a picture.
  static std::shared_ptr<Texture> FromEncoded(const std::vector<unsigned char>& bytes, std::string name);
  static std::shared_ptr<Texture> FromFile(const std::string& file);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  bool streaming() const { return streaming_; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f);

  // CPU pixels: RGBA, rows top to bottom, pitch = width * 4.
  const uint8_t* pixels() const { return pixels_.data(); }
  uint8_t* mutablePixels() { return pixels_.data(); }
  uint32_t PixelAt(int x, int y) const;  // 0xAABBGGRR as read from memory; 0 outside
  // Copies rgba into the rectangle (clipped to the texture) and marks it for upload.
  void UpdatePixels(PixelRect rect, const uint8_t* rgba, int pitch);
  // Marks an area changed through mutablePixels().
  void MarkDirty(PixelRect rect);
  const PixelRect& dirtyRect() const { return dirty_; }

  // A small number naming this texture for native plugins (never 0); FromHandle finds it again while it lives.
  int handle() const { return handle_; }
  static std::shared_ptr<Texture> FromHandle(int handle);

  // The device copy for this renderer, created or refreshed as needed (render module only).
  SDL_Texture* Native(SDL_Renderer* renderer);
  // How many bytes were sent to the device by the last Native() call (for benchmarks).
  size_t lastUploadBytes() const { return lastUpload_; }

 private:
  Texture(int w, int h, std::string name, bool streaming);
  int width_ = 0, height_ = 0;
  std::string name_;
  bool streaming_ = false;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<uint8_t> pixels_;
  PixelRect dirty_;
  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* native_ = nullptr;
  size_t lastUpload_ = 0;
  int handle_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
