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
  bool help = false;
};

// Parses argv; on a bad argument returns nothing and says why in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app
