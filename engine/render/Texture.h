// A picture (RGBA, 8 bits a channel, rows top to bottom) and its copy on the graphics device.
//
// Memory: a texture holds its CPU pixels only as long as it needs them. A picture file or encoded bytes are
// decoded when the texture is first drawn or read (their size is read from the header at once), and a DrawOnly
// texture lets its CPU pixels go as soon as the device copy is made; it keeps the encoded bytes, a small
// fraction of the pixels, to give a new renderer its copy. Code that reads pixels back (colour under a point,
// touch shapes, the painter's layers) creates its textures Readable or Streaming; a read of a DrawOnly texture
// after its pixels were let go logs one error naming it and answers as a transparent picture (docs/memory.md).
// Streaming textures are changed by sub-rectangle many times a second (the car painter); the changed area is
// uploaded once, when the texture is next drawn.
#pragma once

#include <cstddef>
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

// What a texture keeps besides its device copy.
enum class TextureAccess {
  DrawOnly,   // its CPU pixels are let go once the device copy is made
  Readable,   // keeps its CPU pixels while it lives: PixelAt and pixels() always answer
  Streaming,  // Readable, and changed by sub-rectangles many times a second (a streaming device copy)
};

// Bytes held by all live textures, for measuring.
struct TextureMemory {
  size_t pixelBytes = 0;    // CPU pixel copies
  size_t deviceBytes = 0;   // device copies (width * height * 4 each)
  size_t encodedBytes = 0;  // encoded pictures kept for decoding
};

class Texture {
 public:
  // An empty (transparent) texture.
  static std::shared_ptr<Texture> Create(int width, int height, std::string name = {},
                                         TextureAccess access = TextureAccess::DrawOnly);
  // From straight-alpha RGBA bytes (R, G, B, A in memory), pitch = bytes per row.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, int pitch,
                                             std::string name = {}, TextureAccess access = TextureAccess::DrawOnly);
  // PNG or JPEG bytes, decoded when first needed; null (and a log line naming `name`) when they are not a
  // picture. Bytes that pass the header check but fail to decode give a transparent picture and one error line.
  static std::shared_ptr<Texture> FromEncoded(const std::vector<unsigned char>& bytes, std::string name,
                                              TextureAccess access = TextureAccess::DrawOnly);
  static std::shared_ptr<Texture> FromFile(const std::string& file, TextureAccess access = TextureAccess::DrawOnly);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  TextureAccess access() const { return access_; }
  bool streaming() const { return access_ == TextureAccess::Streaming; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f);

  // CPU pixels: RGBA, rows top to bottom, pitch = width * 4. Decoded here if they were not yet; after a
  // DrawOnly texture let them go, one error and a transparent copy.
  const uint8_t* pixels() const;
  uint8_t* mutablePixels();
  uint32_t PixelAt(int x, int y) const;  // 0xAABBGGRR as read from memory; 0 outside (and once let go)
  // Copies rgba into the rectangle (clipped to the texture) and marks it for upload. Works at any time: a
  // DrawOnly texture takes its pixels back for the upload and lets them go again after it.
  void UpdatePixels(PixelRect rect, const uint8_t* rgba, int pitch);
  // Marks an area changed through mutablePixels().
  void MarkDirty(PixelRect rect);
  const PixelRect& dirtyRect() const { return dirty_; }
  // Whether the CPU pixels are in memory now.
  bool holdsPixels() const { return !pixels_.empty(); }

  // A small number naming this texture for native plugins (never 0); FromHandle finds it again while it lives.
  int handle() const { return handle_; }
  static std::shared_ptr<Texture> FromHandle(int handle);

  // The device copy for this renderer, created or refreshed as needed (render module only).
  SDL_Texture* Native(SDL_Renderer* renderer);
  // How many bytes were sent to the device by the last Native() call (for benchmarks).
  size_t lastUploadBytes() const { return lastUpload_; }

  static TextureMemory Memory();

  // The device copies of this renderer's textures not drawn in the last `idleFrames` frames (counted by
  // EndFrame) are given back, where the texture can make them again when next drawn: from its encoded
  // picture, its kept pixels, or as the blank it is. Called by the render system once in a while.
  static void ReleaseIdleDeviceCopies(SDL_Renderer* renderer, uint64_t idleFrames);
  // Counts a drawn frame.
  static void EndFrame();

 private:
  Texture(int w, int h, std::string name, TextureAccess access);
  static std::shared_ptr<Texture> Register(std::shared_ptr<Texture> t);
  static std::shared_ptr<Texture> FromBytes(std::vector<unsigned char> bytes, std::string name, TextureAccess access);
  // Makes the CPU pixels present: decodes the encoded picture, or (let go) a transparent copy with one error.
  void HoldPixels() const;
  void SetPixels(std::vector<uint8_t> pixels) const;
  void LetPixelsGo() const;
  void ReportLetGo(const char* what) const;
  bool CanRemake() const { return !pixels_.empty() || !encoded_.empty() || !written_; }
  void ReleaseDeviceCopy();

  int width_ = 0, height_ = 0;
  std::string name_;
  TextureAccess access_ = TextureAccess::DrawOnly;
  FilterMode filter_ = FilterMode::Bilinear;
  // Filled on demand by the const readers, hence mutable.
  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<unsigned char> encoded_;
  bool written_ = false;           // pixels were given (not only the transparent start)
  mutable bool letGo_ = false;     // a DrawOnly texture gave up pixels it cannot make again itself
  mutable bool reported_ = false;  // the one error of a read after that was logged
  PixelRect dirty_;
  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* native_ = nullptr;
  size_t lastUpload_ = 0;
  uint64_t lastDrawnFrame_ = 0;
  int handle_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
