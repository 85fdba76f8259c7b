#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Handles of live textures, for native plugins that name textures by number.
struct HandleTable {
  std::mutex mutex;
  int next = 0;
  std::unordered_map<int, std::weak_ptr<Texture>> table;
};
HandleTable& Handles() {
  static HandleTable t;
  return t;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Clip(PixelRect r, int w, int h) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    Log::Error("Texture: cannot convert '" + name + "' to RGBA: " + SDL_GetError());
    return nullptr;
  }
  SDL_LockSurface(rgba);
  auto t = Texture::FromPixels(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch, std::move(name));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

}  // namespace

Texture::Texture(int w, int h, std::string name, bool streaming)
    : width_(std::max(w, 1)), height_(std::max(h, 1)), name_(std::move(name)), streaming_(streaming) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  dirty_ = {0, 0, width_, height_};
}

Texture::~Texture() {
  if (native_) SDL_DestroyTexture(native_);
  std::lock_guard lock(Handles().mutex);
  Handles().table.erase(handle_);
}

std::shared_ptr<Texture> Texture::FromHandle(int handle) {
  std::lock_guard lock(Handles().mutex);
  auto it = Handles().table.find(handle);
  return it == Handles().table.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name, bool streaming) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("Texture: refused size " + std::to_string(width) + "x" + std::to_string(height) + " for '" + name + "'");
    return nullptr;
  }
  auto t = std::shared_ptr<Texture>(new Texture(width, height, std::move(name), streaming));
  std::lock_guard lock(Handles().mutex);
  t->handle_ = ++Handles().next;
  Handles().table[t->handle_] = t;
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, int pitch, std::string name,
                                             bool streaming) {
  auto t = Create(width, height, std::move(name), streaming);
  if (t && rgba) t->UpdatePixels({0, 0, width, height}, rgba, pitch);
  return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<unsigned char>& bytes, std::string name) {
  if (bytes.empty()) {
    Log::Error("Texture: no bytes for '" + name + "'");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    Log::Error("Texture: '" + name + "' is not a picture this game can read (" + IMG_GetError() + ")");
    return nullptr;
  }
  return FromSurface(surface, std::move(name));
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) {
    Log::Error("Texture: cannot load '" + file + "' (" + IMG_GetError() + ")");
    return nullptr;
  }
  return FromSurface(surface, file);
}

void Texture::SetFilterMode(FilterMode f) {
  filter_ = f;
  if (native_) SDL_SetTextureScaleMode(native_, f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

uint32_t Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  uint32_t v;
  std::memcpy(&v, &pixels_[(static_cast<size_t>(y) * width_ + x) * 4], 4);
  return v;
}

void Texture::UpdatePixels(PixelRect rect, const uint8_t* rgba, int pitch) {
  const PixelRect clipped = Clip(rect, width_, height_);
  if (clipped.empty() || !rgba) return;
  const int dx = clipped.x - rect.x, dy = clipped.y - rect.y;
  for (int row = 0; row < clipped.height; ++row) {
    const uint8_t* src = rgba + static_cast<size_t>(row + dy) * pitch + static_cast<size_t>(dx) * 4;
    uint8_t* dst = &pixels_[(static_cast<size_t>(clipped.y + row) * width_ + clipped.x) * 4];
    std::memcpy(dst, src, static_cast<size_t>(clipped.width) * 4);
  }
  dirty_ = Union(dirty_, clipped);
}

void Texture::MarkDirty(PixelRect rect) { dirty_ = Union(dirty_, Clip(rect, width_, height_)); }

SDL_Texture* Texture::Native(SDL_Renderer* renderer) {
  lastUpload_ = 0;
  if (native_ && owner_ != renderer) {
    SDL_DestroyTexture(native_);
    native_ = nullptr;
  }
  if (!native_) {
    native_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!native_) {
      Log::Error("Texture: the device refused '" + name_ + "': " + SDL_GetError());
      return nullptr;
    }
    owner_ = renderer;
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native_, filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    dirty_ = {0, 0, width_, height_};
  }
  if (!dirty_.empty()) {
    const SDL_Rect r{dirty_.x, dirty_.y, dirty_.width, dirty_.height};
    const uint8_t* src = &pixels_[(static_cast<size_t>(dirty_.y) * width_ + dirty_.x) * 4];
    if (streaming_) {
      void* dst = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(native_, &r, &dst, &pitch) == 0) {
        for (int row = 0; row < r.h; ++row)
          std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(row) * pitch,
                      src + static_cast<size_t>(row) * width_ * 4, static_cast<size_t>(r.w) * 4);
        SDL_UnlockTexture(native_);
      }
    } else {
      SDL_UpdateTexture(native_, &r, src, width_ * 4);
    }
    lastUpload_ = static_cast<size_t>(r.w) * r.h * 4;
    dirty_ = {};
  }
  return native_;
}

}  // namespace engine
