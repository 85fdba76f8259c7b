/*
 * Turns encoded picture bytes into RGBA pixels, and those into an engine texture. The network
 * worker runs only the cheap check; decoding repeats it on its own thread, so direct callers get
 * the same limits.
 */
#include "platform/http/HttpImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

#include "engine/render/ImageBytes.h"
#include "engine/render/Texture.h"

namespace platform {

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
  if (bytes.empty()) {
    error = "no picture: the answer is empty";
    return false;
  }
  engine::ImageHeader header;
  if (!engine::ReadImageHeader(bytes.data(), bytes.size(), header, error)) return false;
  // Widened before multiplying: 65535 x 65535 is 4294836225, too big for a 32-bit int. A picture
  // exactly at the limit passes.
  if (static_cast<long long>(header.width) * header.height > maxPixels) {
    error = "picture too large: " + std::to_string(header.width) + "x" + std::to_string(header.height);
    return false;
  }
  return true;
}

bool DecodeImage(const std::vector<uint8_t>& bytes, long long maxPixels, HttpImage& image, std::string& error) {
  image = {};
  if (!CheckImage(bytes, maxPixels, error)) return false;
  engine::ImageHeader header;
  // The result can be ignored: CheckImage has just read the same header from these bytes.
  engine::ReadImageHeader(bytes.data(), bytes.size(), header, error);
  EnsureImageDecoders();
  if (!engine::DecodeImageBytes(bytes.data(), bytes.size(), header, image.rgba, error)) return false;
  // Set only after success, so a failed decode leaves 0 x 0, which CreateTexture turns into null.
  image.width = header.width;
  image.height = header.height;
  return true;
}

std::shared_ptr<engine::Texture> CreateTexture(const HttpImage& image, std::string name) {
  // Guards the read of height rows of width * 4 bytes: 2 x 2 needs 16.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return nullptr;
  return engine::Texture::FromPixels(image.width, image.height, image.rgba.data(), image.width * 4, std::move(name));
}

}  // namespace platform
