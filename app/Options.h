// Command-line options of the game binary.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;      // no window, no display: for tests and scripted runs
  int frames = -1;            // stop after this many frames (-1: run until the window closes)
  double fixedDt = 0;         // seconds per frame, the same every frame (0: real time)
  bool fullscreen = false;
  int width = 1280, height = 720;
  std::optional<unsigned long long> seed;  // random seed for a repeatable run
  std::string assets;         // asset folder (default: the build's staged folder)
  std::string screenshotDir;  // where screenshots go (PNG)
  int screenshotEvery = 0;    // every N frames (0: only the frames listed in screenshotAt)
  std::vector<int> screenshotAt;
  std::string touches;        // a touch script to play
  std::string scene;          // a scene of its own instead of the game ("Demo", "PainterDemo")
  bool help = false;
};

// Parses argv; on a bad argument returns nothing and says why in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app
