// Pictures downloaded over HTTP: PNG or JPEG bytes decoded to RGBA, checked before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <functional>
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
// Largest encoded picture the decoder takes.
inline constexpr size_t kMaxImageBytes = 64u << 20;

// The checks made before any decoder sees the bytes: PNG or JPEG by signature, a readable size of at most
// maxPixels (and 65535 a side), and for PNG a chunk list that holds together: IHDR first, every chunk's
// length within the data, up to IEND. False with the reason in `error` otherwise. Cheap: one pass, no pixels.
bool CheckImage(const std::vector<uint8_t>& bytes, long long maxPixels, std::string& error);

// Checks (CheckImage) and decodes PNG or JPEG bytes. On failure returns false and says why in `error` (never
// throws, never aborts). Any thread: the decoders keep no shared state once EnsureImageDecoders() has run.
bool DecodeImage(const std::vector<uint8_t>& bytes, long long maxPixels, HttpImage& image, std::string& error);

// What turns downloaded bytes into a picture; DecodeImage unless a test gives another.
using ImageDecoder =
    std::function<bool(const std::vector<uint8_t>& bytes, long long maxPixels, HttpImage& image, std::string& error)>;

// Loads the PNG and JPEG decoders once; called by the HTTP client on the thread that creates it.
void EnsureImageDecoders();

// Frees what decoding left on the calling thread (SDL's per-thread error text); for threads SDL did not start,
// at their end.
void ReleaseImageDecoderThreadState();

// An engine texture with the picture's pixels (CPU side; the device copy is made when it is first drawn).
std::shared_ptr<engine::Texture> CreateTexture(const HttpImage& image, std::string name);

}  // namespace platform
