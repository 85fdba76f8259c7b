// Whether a sound file ends where its own structure says it should. Decoders play what there is of a cut-off
// file without a word, so a clip that went missing half way would otherwise go unnoticed.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

namespace {

uint32_t Little32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// A RIFF WAVE file: the data chunk must hold the bytes its header declares.
std::string WavCutShort(const unsigned char* data, size_t size) {
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t length = Little32(data + at + 4);
    if (std::memcmp(data + at, "data", 4) == 0) {
      const size_t there = size - (at + 8);
      if (there >= length) return {};
      return "its sound data holds " + std::to_string(there) + " of the " + std::to_string(length) +
             " bytes its header declares";
    }
    at += 8 + length + (length & 1);  // chunks are padded to an even length
  }
  return "it ends before its sound data";
}

// An Ogg stream: whole pages from the first to one that ends the stream.
std::string OggCutShort(const unsigned char* data, size_t size) {
  constexpr size_t kHeader = 27;
  size_t at = 0;
  while (at < size) {
    if (at + kHeader > size) return "its last page is cut off at byte " + std::to_string(size);
    if (std::memcmp(data + at, "OggS", 4) != 0) return "it is damaged at byte " + std::to_string(at);
    const size_t segments = data[at + 26];
    if (at + kHeader + segments > size) return "its last page is cut off at byte " + std::to_string(size);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[at + kHeader + i];
    const size_t end = at + kHeader + segments + body;
    if (end > size) return "its last page is cut off at byte " + std::to_string(size);
    if (data[at + 5] & 0x04) return {};  // the end-of-stream page
    at = end;
  }
  return "it stops after byte " + std::to_string(size) + " without the page that ends the stream";
}

}  // namespace

std::string CutShort(const unsigned char* data, size_t size) {
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return WavCutShort(data, size);
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return OggCutShort(data, size);
  return {};
}

}  // namespace engine::detail
