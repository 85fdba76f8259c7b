// Helpers shared by the HTTP client's tests: frames, scratch folders, pictures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/common/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "platform/http/HttpRequest.h"

namespace http_test {

// Runs frames (the dispatcher drain the world does once a frame) until every request is done.
inline bool RunFramesUntilDone(const std::vector<std::shared_ptr<platform::HttpRequest>>& requests,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    engine::MainThreadDispatcher::Drain();
    bool all = true;
    for (const auto& r : requests) all = all && r->isDone();
    if (all) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline bool RunFramesUntilDone(const std::shared_ptr<platform::HttpRequest>& request,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  return RunFramesUntilDone(std::vector{request}, limit);
}

// Runs frames for a while (to see that nothing more happens).
inline void RunFramesFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    engine::MainThreadDispatcher::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine::MainThreadDispatcher::Drain();
}

// Waits, without running frames, until the worker has posted an answer for the main thread.
inline bool WaitForPostedAnswer(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (engine::MainThreadDispatcher::pending() == 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

using test_support::TempFolder;

inline std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// An RGBA picture of w x h: red at the top-left pixel, half-transparent blue at the bottom-right, green elsewhere,
// encoded as PNG or JPEG through SDL_image.
inline std::string EncodePicture(int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + x * 4;
      const bool first = x == 0 && y == 0, last = x == w - 1 && y == h - 1;
      p[0] = first ? 255 : 0;
      p[1] = first || last ? 0 : 255;
      p[2] = last ? 255 : 0;
      p[3] = last ? 128 : 255;
    }
  }
  TempFolder folder;
  const std::string file = folder / (jpeg ? "p.jpg" : "p.png");
  const int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return rc == 0 ? ReadFile(file) : std::string();
}

}  // namespace http_test
