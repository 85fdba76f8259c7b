// Sound files made in memory for the audio tests: 16-bit stereo PCM WAV with a quiet square wave.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

using Bytes = std::vector<unsigned char>;

inline void PutLittleEndian(Bytes& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

// `frames` frames at `rate` (at the mixer's own 44100 Hz the length survives decoding exactly). With
// `listChunk` a LIST chunk of odd length (padded) stands before the data, as many editors write.
inline Bytes WavBytes(uint32_t frames, uint32_t rate = 44100, bool listChunk = false) {
  const uint32_t dataBytes = frames * 4;
  const uint32_t listBytes = listChunk ? 14 : 0;
  Bytes w;
  w.reserve(44 + listBytes + dataBytes);
  PutTag(w, "RIFF");
  PutLittleEndian(w, 36 + listBytes + dataBytes, 4);
  PutTag(w, "WAVE");
  PutTag(w, "fmt ");
  PutLittleEndian(w, 16, 4);
  PutLittleEndian(w, 1, 2);  // PCM
  PutLittleEndian(w, 2, 2);  // channels
  PutLittleEndian(w, rate, 4);
  PutLittleEndian(w, rate * 4, 4);
  PutLittleEndian(w, 4, 2);   // bytes per frame
  PutLittleEndian(w, 16, 2);  // bits
  if (listChunk) {
    PutTag(w, "LIST");
    PutLittleEndian(w, 5, 4);  // odd: padded to 6
    for (unsigned char c : {'I', 'N', 'F', 'O', 'x', '\0'}) w.push_back(c);
  }
  PutTag(w, "data");
  PutLittleEndian(w, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const uint16_t s = (i / 50) % 2 ? 0x0400 : 0xFC00;
    PutLittleEndian(w, s, 2);
    PutLittleEndian(w, s, 2);
  }
  return w;
}

}  // namespace testing_support
