/*
 * Keeps a picture in up to three forms, encoded bytes, CPU pixels and a copy on the graphics
 * device, and makes one from another when it is needed. The factories register a texture without
 * touching the device; HoldPixels decodes on demand, writes widen dirty_, and Native creates the
 * device copy and uploads the dirty area. After that a DrawOnly texture frees its CPU pixels. The
 * handle table and the byte counters are shared by all textures, so a change to any of the three
 * forms must also adjust its counter.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/ImageBytes.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Handles of live textures, for native plugins that name textures by number.
struct HandleTable {
  std::mutex mutex;
  int next = 0;
  // Weak, so the table keeps no texture alive; the destructor removes the entry.
  std::unordered_map<int, std::weak_ptr<Texture>> table;
};
HandleTable& Handles() {
  static HandleTable t;
  return t;
}

struct MemoryCount {
  std::atomic<size_t> pixels{0}, device{0}, encoded{0};
};
MemoryCount& Counted() {
  static MemoryCount m;
  return m;
}

// Smallest rectangle around both: {0, 0, 2, 2} and {5, 1, 1, 1} give {0, 0, 6, 2}. An empty one is
// passed over so that its position does not stretch the result.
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

bool Covers(const PixelRect& r, int w, int h) { return r.x <= 0 && r.y <= 0 && r.x + r.width >= w && r.y + r.height >= h; }

// Largest width or height; at this limit the pixels take 16384 * 16384 * 4 = 1073741824 bytes.
constexpr int kMaxSide = 16384;

std::atomic<uint64_t> g_frame{0};

}  // namespace

Texture::Texture(int w, int h, std::string name, TextureAccess access)
    : width_(std::max(w, 1)), height_(std::max(h, 1)), name_(std::move(name)), access_(access) {
  // All of it counts as changed, so the first draw uploads the whole picture.
  dirty_ = {0, 0, width_, height_};
}

void Texture::ReleaseDeviceCopy() {
  // Without this return a second call would take the size off the counter twice.
  if (!native_) return;
  SDL_DestroyTexture(native_);
  native_ = nullptr;
  owner_ = nullptr;
  Counted().device -= static_cast<size_t>(width_) * height_ * 4;
}

void Texture::EndFrame() { ++g_frame; }

// With idleFrames 60, a texture last drawn at frame 100 loses its copy once the frame count
// reaches 161. Copies owned by another renderer stay, as do those whose pixels could not be made
// again.
void Texture::ReleaseIdleDeviceCopies(SDL_Renderer* renderer, uint64_t idleFrames) {
  const uint64_t now = g_frame.load();
  std::vector<std::shared_ptr<Texture>> live;
  {
    std::lock_guard lock(Handles().mutex);
    live.reserve(Handles().table.size());
    for (const auto& [handle, weak] : Handles().table)
      if (auto t = weak.lock()) live.push_back(std::move(t));
  }
  // Outside the lock: the last owner of a texture may be this list, and a texture leaving takes the lock.
  for (const auto& t : live)
    if (t->native_ && t->owner_ == renderer && now - t->lastDrawnFrame_ > idleFrames && t->CanRemake())
      t->ReleaseDeviceCopy();
}

Texture::~Texture() {
  ReleaseDeviceCopy();
  Counted().pixels -= pixels_.size();
  Counted().encoded -= encoded_.size();
  // The mutex is not recursive: a last owner must not be dropped while Handles().mutex is held.
  std::lock_guard lock(Handles().mutex);
  Handles().table.erase(handle_);
}

TextureMemory Texture::Memory() { return {Counted().pixels.load(), Counted().device.load(), Counted().encoded.load()}; }

std::shared_ptr<Texture> Texture::FromHandle(int handle) {
  std::lock_guard lock(Handles().mutex);
  auto it = Handles().table.find(handle);
  return it == Handles().table.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Texture> Texture::Register(std::shared_ptr<Texture> t) {
  std::lock_guard lock(Handles().mutex);
  // Counts up before use, so the first handle is 1 and 0 stays free for a texture not registered.
  t->handle_ = ++Handles().next;
  Handles().table[t->handle_] = t;
  return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name, TextureAccess access) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("Texture: refused size " + std::to_string(width) + "x" + std::to_string(height) + " for '" + name + "'");
    return nullptr;
  }
  // The transparent pixels are made when first needed: a texture only drawn never holds them at all.
  return Register(std::shared_ptr<Texture>(new Texture(width, height, std::move(name), access)));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, int pitch, std::string name,
                                             TextureAccess access) {
  auto t = Create(width, height, std::move(name), access);
  if (t && rgba) t->UpdatePixels({0, 0, width, height}, rgba, pitch);
  return t;
}

std::shared_ptr<Texture> Texture::FromBytes(std::vector<unsigned char> bytes, std::string name, TextureAccess access) {
  ImageHeader header;
  std::string why;
  if (!ReadImageHeader(bytes.data(), bytes.size(), header, why)) {
    Log::Error("Texture: '" + name + "' is not a picture this game can read (" + why + ")");
    return nullptr;
  }
  if (header.width > kMaxSide || header.height > kMaxSide) {
    Log::Error("Texture: refused size " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               " for '" + name + "'");
    return nullptr;
  }
  auto t = Register(std::shared_ptr<Texture>(new Texture(header.width, header.height, std::move(name), access)));
  bytes.shrink_to_fit();
  t->encoded_ = std::move(bytes);
  Counted().encoded += t->encoded_.size();
  return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<unsigned char>& bytes, std::string name,
                                              TextureAccess access) {
  return FromBytes(bytes, std::move(name), access);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file, TextureAccess access) {
  std::vector<unsigned char> bytes;
  if (!Resources::ReadFile(file, bytes)) {
    Log::Error("Texture: cannot load '" + file + "': the file cannot be read");
    return nullptr;
  }
  return FromBytes(std::move(bytes), file, access);
}

void Texture::SetFilterMode(FilterMode f) {
  filter_ = f;
  if (native_) SDL_SetTextureScaleMode(native_, f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void Texture::SetPixels(std::vector<uint8_t> pixels) const {
  // The counter drops by the old size before the move and grows by the new one after it; replacing
  // pixels_ elsewhere would upset the total.
  Counted().pixels -= pixels_.size();
  pixels_ = std::move(pixels);
  Counted().pixels += pixels_.size();
}

void Texture::LetPixelsGo() const {
  // Moving in an empty vector gives the storage back, which clear() would not.
  SetPixels({});
  // A texture never written is transparent and makes that again on demand; only a picture is lost.
  letGo_ = written_ || !encoded_.empty();
}

void Texture::ReportLetGo(const char* what) const {
  if (reported_) return;
  reported_ = true;
  Log::Error("Texture: '" + name_ + "' is drawn only and let its pixels go after its first upload; " + what +
             " (create it Readable to read it back)");
}

void Texture::HoldPixels() const {
  if (!pixels_.empty()) return;
  const size_t size = static_cast<size_t>(width_) * height_ * 4;
  if (!encoded_.empty()) {
    ImageHeader header;
    std::string why;
    std::vector<uint8_t> rgba;
    // The size is compared because later code indexes pixels_ by width_ and height_; a shorter
    // buffer would be read past its end.
    if (ReadImageHeader(encoded_.data(), encoded_.size(), header, why) &&
        DecodeImageBytes(encoded_.data(), encoded_.size(), header, rgba, why) && rgba.size() == size) {
      SetPixels(std::move(rgba));
      return;
    }
    // The header was sound when the texture was made; the rest of the picture is not. Nothing is gained by
    // trying again.
    Log::Error("Texture: '" + name_ + "' cannot be decoded (" + why + "); it stays transparent");
    // Dropping the bytes sends later calls straight to the blank pixels below.
    Counted().encoded -= encoded_.size();
    encoded_ = {};
  }
  SetPixels(std::vector<uint8_t>(size, 0));
}

// The pointer holds only until the pixels are replaced or let go; for a DrawOnly texture that can
// be the next Native call.
const uint8_t* Texture::pixels() const {
  if (pixels_.empty() && letGo_) ReportLetGo("it reads as transparent");
  HoldPixels();
  return pixels_.data();
}

// After writing, the caller must call MarkDirty, or Native may have no changed area to upload.
uint8_t* Texture::mutablePixels() {
  if (pixels_.empty() && letGo_) ReportLetGo("it reads as transparent");
  HoldPixels();
  return pixels_.data();
}

uint32_t Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (pixels_.empty()) {
    if (letGo_) ReportLetGo("it reads as transparent");
    if (letGo_ || (encoded_.empty() && !written_)) return 0;
    HoldPixels();
  }
  uint32_t v;
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The memcpy puts no
  // alignment demand on the bytes.
  std::memcpy(&v, &pixels_[(static_cast<size_t>(y) * width_ + x) * 4], 4);
  return v;
}

void Texture::UpdatePixels(PixelRect rect, const uint8_t* rgba, int pitch) {
  const PixelRect clipped = Clip(rect, width_, height_);
  if (clipped.empty() || !rgba) return;
  // A write needs the rest of the picture only if it is read later; a DrawOnly texture uploads just this area.
  HoldPixels();
  // How far clipping moved the corner, so that the source skips as much: a rect at x -2 with width
  // 5 is cut to x 0 and width 3, and each row is read from byte 2 * 4 = 8.
  const int dx = clipped.x - rect.x, dy = clipped.y - rect.y;
  for (int row = 0; row < clipped.height; ++row) {
    const uint8_t* src = rgba + static_cast<size_t>(row + dy) * pitch + static_cast<size_t>(dx) * 4;
    uint8_t* dst = &pixels_[(static_cast<size_t>(clipped.y + row) * width_ + clipped.x) * 4];
    std::memcpy(dst, src, static_cast<size_t>(clipped.width) * 4);
  }
  // Comes after HoldPixels because MarkDirty drops the encoded picture, which must be decoded
  // before that.
  MarkDirty(clipped);
}

void Texture::MarkDirty(PixelRect rect) {
  dirty_ = Union(dirty_, Clip(rect, width_, height_));
  written_ = true;
  // The picture changed: the encoded one no longer describes it.
  if (!encoded_.empty() && !pixels_.empty()) {
    Counted().encoded -= encoded_.size();
    encoded_ = {};
  }
}

SDL_Texture* Texture::Native(SDL_Renderer* renderer) {
  lastUpload_ = 0;
  lastDrawnFrame_ = g_frame.load();
  const size_t deviceSize = static_cast<size_t>(width_) * height_ * 4;
  // An SDL texture belongs to the renderer that made it, so another renderer needs its own.
  if (native_ && owner_ != renderer) ReleaseDeviceCopy();
  if (!native_) {
    native_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                streaming() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!native_) {
      Log::Error("Texture: the device refused '" + name_ + "': " + SDL_GetError());
      // dirty_ is untouched here, so the next call tries again with the same area.
      return nullptr;
    }
    Counted().device += deviceSize;
    owner_ = renderer;
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native_, filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // A new device copy has no defined content, so all of it must be sent.
    dirty_ = {0, 0, width_, height_};
    if (pixels_.empty() && letGo_ && encoded_.empty())
      ReportLetGo("a new renderer gets it transparent");
  }
  // Without pixels only a whole new device copy needs them (decoded, or transparent); a part marked changed
  // without any written is left as the device has it.
  if (!dirty_.empty() && (!pixels_.empty() || Covers(dirty_, width_, height_))) {
    HoldPixels();
    const SDL_Rect r{dirty_.x, dirty_.y, dirty_.width, dirty_.height};
    // First byte of the dirty area; rows in pixels_ remain width_ * 4 bytes apart even when the
    // area is narrower.
    const uint8_t* src = &pixels_[(static_cast<size_t>(dirty_.y) * width_ + dirty_.x) * 4];
    if (streaming()) {
      void* dst = nullptr;
      int pitch = 0;
      // The locked area has a row pitch of its own, which can exceed r.w * 4, so rows are copied
      // one at a time.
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
  }
  dirty_ = {};
  // Must follow the upload, which reads from pixels_ through src.
  if (access_ == TextureAccess::DrawOnly && !pixels_.empty()) LetPixelsGo();
  return native_;
}

}  // namespace engine
