#include "engine/render/ImageBytes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {
namespace {

ImageKind KindOf(const uint8_t* b, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::memcmp(b, kPng, 8) == 0) return ImageKind::Png;
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

uint32_t BigEndian32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
uint32_t BigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// Width and height from the PNG header chunk, which must come first.
bool PngSize(const uint8_t* b, size_t size, long long& w, long long& h) {
  if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  w = BigEndian32(b + 16);
  h = BigEndian32(b + 20);
  return true;
}

// Width and height from the first start-of-frame marker (SOF0..SOF15 without DHT, JPG and DAC).
bool JpegSize(const uint8_t* b, size_t size, long long& w, long long& h) {
  size_t i = 2;
  while (i + 4 <= size) {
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
    const uint32_t length = BigEndian16(b + i + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > size) return false;
      h = BigEndian16(b + i + 5);
      w = BigEndian16(b + i + 7);
      return true;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan data before any frame header
    i += 2 + length;
  }
  return false;
}

// Walks the chunk list: IHDR first, each chunk (length, type, data, CRC) inside the data, up to IEND. A chunk
// that claims more bytes than follow is refused here: libpng would wait for them, one read at a time.
bool PngChunksHoldTogether(const uint8_t* b, size_t size, std::string& error) {
  size_t at = 8;
  bool first = true;
  while (at + 8 <= size) {
    const uint32_t length = BigEndian32(b + at);
    const uint8_t* type = b + at + 4;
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
    const size_t left = size - at - 8;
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

bool ReadImageHeader(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& error) {
  header = {};
  if (!bytes || size == 0) {
    error = "no picture: there are no bytes";
    return false;
  }
  const ImageKind kind = KindOf(bytes, size);
  if (kind == ImageKind::Unknown) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  long long w = 0, h = 0;
  const bool sized = kind == ImageKind::Png ? PngSize(bytes, size, w, h) : JpegSize(bytes, size, w, h);
  if (!sized || w <= 0 || h <= 0) {
    error = "broken picture: no readable size";
    return false;
  }
  if (w > 65535 || h > 65535) {
    error = "picture too large: " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  if (kind == ImageKind::Png && !PngChunksHoldTogether(bytes, size, error)) return false;
  header = {kind, static_cast<int>(w), static_cast<int>(h)};
  return true;
}

bool DecodeImageBytes(const uint8_t* bytes, size_t size, const ImageHeader& header, std::vector<uint8_t>& rgba,
                      std::string& error) {
  rgba.clear();
  if (!bytes || size == 0 || size > 0x7fffffffu || header.kind == ImageKind::Unknown) {
    error = "no picture to decode";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The decoder for the kind named by the signature, and only that one: IMG_LoadTyped_RW still asks every
  // format whether the bytes look like it, so a JPEG signature with "<svg" behind it went to the SVG parser.
  SDL_Surface* surface = nullptr;
  if (rw) {
    surface = header.kind == ImageKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
  }
  if (!surface) {
    error = std::string("broken picture: ") + IMG_GetError();
    return false;
  }
  if (surface->w != header.width || surface->h != header.height) {  // never trust a size we did not check
    SDL_FreeSurface(surface);
    error = "broken picture: its size changed while decoding";
    return false;
  }
  // Straight into the pixels where SDL converts the decoder's format (every format without a palette): no
  // second whole picture while a large one decodes.
  const size_t row = static_cast<size_t>(surface->w) * 4;
  rgba.resize(row * surface->h);
  SDL_LockSurface(surface);
  const bool direct = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                        surface->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), static_cast<int>(row)) == 0;
  SDL_UnlockSurface(surface);
  if (direct) {
    SDL_FreeSurface(surface);
    return true;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!converted) {
    rgba.clear();
    error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
    return false;
  }
  SDL_LockSurface(converted);
  for (int y = 0; y < converted->h; ++y)
    std::memcpy(rgba.data() + row * y, static_cast<const uint8_t*>(converted->pixels) + converted->pitch * y, row);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace engine
