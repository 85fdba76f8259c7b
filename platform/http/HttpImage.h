// Pictures downloaded over HTTP: PNG or JPEG bytes decoded to RGBA, checked before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace platform {

// Straight-alpha RGBA, 8 bits a channel (R, G, B, A in memory), rows top to bottom, pitch = width * 4.
struct HttpImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Largest picture a download may decode to: 4096 x 4096. A few kilobytes of PNG can claim far more.
inline constexpr long long kDefaultMaxImagePixels = 4096LL * 4096LL;

// Decodes PNG or JPEG bytes. On failure returns false and says why in `error` (never throws, never aborts).
// Any thread: the decoders keep no shared state once EnsureImageDecoders() has run.
bool DecodeImage(const std::vector<uint8_t>& bytes, long long maxPixels, HttpImage& image, std::string& error);

// Loads the PNG and JPEG decoders once; called by the HTTP client on the thread that creates it.
void EnsureImageDecoders();

// Frees what decoding left on the calling thread (SDL's per-thread error text); for threads SDL did not start,
// at their end.
void ReleaseImageDecoderThreadState();

// An engine texture with the picture's pixels (CPU side; the device copy is made when it is first drawn).
std::shared_ptr<engine::Texture> CreateTexture(const HttpImage& image, std::string name);

}  // namespace platform
