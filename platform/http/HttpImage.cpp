#include "platform/http/HttpImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/render/Texture.h"

namespace platform {
namespace {

enum class ImageKind { Unknown, Png, Jpeg };

ImageKind KindOf(const std::vector<uint8_t>& b) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ImageKind::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

uint32_t BigEndian32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
uint32_t BigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// Width and height from the PNG header chunk, which must come first.
bool PngSize(const std::vector<uint8_t>& b, long long& w, long long& h) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  w = BigEndian32(b.data() + 16);
  h = BigEndian32(b.data() + 20);
  return true;
}

// Width and height from the first start-of-frame marker (SOF0..SOF15 without DHT, JPG and DAC).
bool JpegSize(const std::vector<uint8_t>& b, long long& w, long long& h) {
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    const uint32_t length = BigEndian16(b.data() + i + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return false;
      h = BigEndian16(b.data() + i + 5);
      w = BigEndian16(b.data() + i + 7);
      return true;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan data before any frame header
    i += 2 + length;
  }
  return false;
}

// Walks the chunk list: IHDR first, each chunk (length, type, data, CRC) inside the data, up to IEND. A chunk
// that claims more bytes than follow is refused here: libpng would wait for them, one read at a time.
bool PngChunksHoldTogether(const std::vector<uint8_t>& b, std::string& error) {
  size_t at = 8;
  bool first = true;
  while (at + 8 <= b.size()) {
    const uint32_t length = BigEndian32(b.data() + at);
    const uint8_t* type = b.data() + at + 4;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    for (int i = 0; i < 4; ++i) {
      const bool letter = (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z');
      if (!letter) {
        error = "broken picture: a PNG chunk without a name at byte " + std::to_string(at);
        return false;
      }
    }
    if (first && (name != "IHDR" || length != 13)) {
      error = "broken picture: the PNG does not start with its header chunk";
      return false;
    }
    first = false;
    const size_t left = b.size() - at - 8;
    if (length > 0x7fffffffu || static_cast<size_t>(length) + 4 > left) {
      error = "broken picture: PNG chunk " + name + " claims " + std::to_string(length) + " bytes, " +
              std::to_string(left < 4 ? 0 : left - 4) + " follow";
      return false;
    }
    if (name == "IEND") return true;
    at += 12 + static_cast<size_t>(length);
  }
  error = "broken picture: the PNG ends before its end chunk";
  return false;
}

}  // namespace

void EnsureImageDecoders() {
  static std::once_flag once;
  // IMG_Init loads each decoder once and remembers it; later loads from other threads only read that flag.
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

void ReleaseImageDecoderThreadState() { SDL_TLSCleanup(); }

bool CheckImage(const std::vector<uint8_t>& bytes, long long maxPixels, std::string& error) {
  if (bytes.size() > kMaxImageBytes) {
    error = "picture too large: " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  const ImageKind kind = KindOf(bytes);
  if (kind == ImageKind::Unknown) {
    error = bytes.empty() ? "no picture: the answer is empty" : "not a PNG or JPEG picture";
    return false;
  }
  long long w = 0, h = 0;
  const bool sized = kind == ImageKind::Png ? PngSize(bytes, w, h) : JpegSize(bytes, w, h);
  if (!sized || w <= 0 || h <= 0) {
    error = "broken picture: no readable size";
    return false;
  }
  if (w > 65535 || h > 65535 || w * h > maxPixels) {
    error = "picture too large: " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  return kind != ImageKind::Png || PngChunksHoldTogether(bytes, error);
}

bool DecodeImage(const std::vector<uint8_t>& bytes, long long maxPixels, HttpImage& image, std::string& error) {
  image = {};
  if (!CheckImage(bytes, maxPixels, error)) return false;
  const ImageKind kind = KindOf(bytes);
  long long w = 0, h = 0;
  if (kind == ImageKind::Png) PngSize(bytes, w, h);
  else JpegSize(bytes, w, h);
  EnsureImageDecoders();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The decoder for the kind named by the signature, and only that one: IMG_LoadTyped_RW still asks every
  // format whether the bytes look like it, so a JPEG signature with "<svg" behind it went to the SVG parser.
  SDL_Surface* surface = nullptr;
  if (rw) {
    surface = kind == ImageKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
  }
  if (!surface) {
    error = std::string("broken picture: ") + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
    return false;
  }
  if (rgba->w != w || rgba->h != h) {  // the header lied; never trust a size we did not check
    SDL_FreeSurface(rgba);
    error = "broken picture: its size changed while decoding";
    return false;
  }
  image.width = rgba->w;
  image.height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  image.rgba.resize(row * rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + row * y, static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

std::shared_ptr<engine::Texture> CreateTexture(const HttpImage& image, std::string name) {
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return nullptr;
  return engine::Texture::FromPixels(image.width, image.height, image.rgba.data(), image.width * 4, std::move(name));
}

}  // namespace platform
