// An Ogg stream is a row of pages, each starting "OggS"; the first carries the Vorbis identification header with
// the sample rate, and the last page's granule position is the number of samples of the whole stream.
#include <cstdint>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

namespace {
constexpr size_t kPageHeader = 27;  // up to the segment table

uint64_t ReadLittle(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
}  // namespace

float OggVorbisLength(const unsigned char* data, size_t size) {
  if (size < kPageHeader || std::memcmp(data, "OggS", 4) != 0) return 0;
  const size_t segments = data[26];
  const size_t packet = kPageHeader + segments;
  // Packet type 1, "vorbis", version (4 bytes), channels (1 byte), sample rate (4 bytes).
  if (packet + 16 > size || data[packet] != 1 || std::memcmp(data + packet + 1, "vorbis", 6) != 0) return 0;
  const uint64_t rate = ReadLittle(data + packet + 12, 4);
  if (rate == 0) return 0;
  for (size_t at = size - kPageHeader + 1; at-- > 0;) {
    if (std::memcmp(data + at, "OggS", 4) != 0) continue;
    const uint64_t granule = ReadLittle(data + at + 6, 8);
    if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
    return static_cast<float>(static_cast<double>(granule) / static_cast<double>(rate));
  }
  return 0;
}

}  // namespace engine::detail
