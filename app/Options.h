// Command-line options of the game binary. One table (kOptionTable in Options.cpp) drives the parser, the usage
// text and the option table of README.md, which a test holds against OptionsMarkdownTable().
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;      // no window, no display: for tests and scripted runs
  int frames = -1;            // stop after this many frames (-1: run until the window closes)
  double fixedDt = 0;         // seconds per frame, the same every frame (0: real time)
  bool paced = false;         // with fixedDt: still hold the frame rate instead of running flat out
  bool fullscreen = false;
  int width = 1280, height = 720;
  std::optional<unsigned long long> seed;  // random seed for a repeatable run
  std::string assets;         // asset folder (default: the build's staged folder)
  std::string screenshotDir;  // where screenshots go (PNG)
  int screenshotEvery = 0;    // every N frames (0: only the frames listed in screenshotAt)
  std::vector<int> screenshotAt;
  std::string touches;        // a touch script to play
  std::string scene;          // a scene of its own instead of the game ("Demo", "PainterDemo")
  std::string serviceServer;  // where the service layer reports (empty: the environment's, or off)
  std::string serviceCa;      // the certificates that server's is checked against
  int serviceProbe = 0;       // probe crash reports queued as soon as reporting starts
  bool help = false;
};

// One option: its name (and a short alias), the argument it takes (null: none), what the argument must be
// when it is missing ("--frames needs a number of frames"), its help line (Markdown: `code` in backquotes) and
// what it does to the options; a setter returns false with the reason in error.
struct OptionRow {
  const char* name;
  const char* alias;
  const char* argument;
  const char* needs;
  const char* help;
  bool (*apply)(Options& options, const std::string& value, std::string& error);
};

// Every option, in the order the usage text and the README list them.
std::span<const OptionRow> OptionTable();

// Parses argv; on a bad argument returns nothing and says why in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The --help text: a synopsis and one line an option.
const char* UsageText();
// The README's option table, "| option | what it does |" and one row an option.
std::string OptionsMarkdownTable();

}  // namespace app
