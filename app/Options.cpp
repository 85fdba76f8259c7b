/*
 * Turns the command line into an Options value and writes the help for it. One table holds each
 * option's spellings, argument, help text and setter; ParseOptions, the usage text and the
 * Markdown table all read it, so a new row reaches all three. A setter checks its argument, stores
 * it and returns true, or fills error and returns false, which ends the parse.
 */
#include "app/Options.h"

#include <algorithm>
#include <array>

#include "engine/core/TextNumbers.h"

namespace app {
namespace {

using engine::ParseInteger;
using engine::ParseReal;

// An option without an argument that switches a flag on.
template <bool Options::*flag>
bool SetFlag(Options& o, const std::string&, std::string&) {
  // The member is a template argument, so each use yields a plain function that fits the table's
  // last column.
  o.*flag = true;
  return true;
}

// An option whose argument is kept as it is (a folder, a file).
template <std::string Options::*field>
bool SetText(Options& o, const std::string& v, std::string&) {
  // Nothing is checked here: a wrong path shows only when it is used.
  o.*field = v;
  return true;
}

// Writes the same field as --scene, so whichever comes later on the command line wins.
bool SetDemo(Options& o, const std::string&, std::string&) {
  o.scene = "Demo";
  return true;
}

bool SetFrames(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  // The upper limit of 1,000,000,000 fits an int, so the cast below loses nothing.
  if (!ParseInteger(v, 0, 1'000'000'000, n)) {
    error = "--frames: '" + v + "' is not a number of frames";
    return false;
  }
  o.frames = static_cast<int>(n);
  return true;
}

bool SetFixedDt(Options& o, const std::string& v, std::string& error) {
  // The tests run in order, so the range is looked at only after a number was read. ParseReal
  // writes straight into the options, which does no harm on refusal because ParseOptions then
  // drops them.
  if (!ParseReal(v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1) {
    error = "--fixed-dt: '" + v + "' is not a step between 0 and 1 second";
    return false;
  }
  return true;
}

bool SetSize(Options& o, const std::string& v, std::string& error) {
  const size_t x = v.find('x');
  long long w = 0, h = 0;
  // Splits at the first x: 1280x720 gives 1280 and 720. The missing x is tested first, as the
  // substr calls rely on its position, and the size is stored only when both sides pass.
  if (x == std::string::npos || !ParseInteger(v.substr(0, x), 64, 16384, w) || !ParseInteger(v.substr(x + 1), 64, 16384, h)) {
    error = "--size: '" + v + "' is not a size like 1280x720 (64 to 16384 pixels a side)";
    return false;
  }
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return true;
}

bool SetSeed(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  // The limit stays just below the largest long long, about 9.22e18.
  if (!ParseInteger(v, 0, 9'000'000'000'000'000'000LL, n)) {
    error = "--seed: '" + v + "' is not a non-negative number";
    return false;
  }
  o.seed = static_cast<unsigned long long>(n);
  return true;
}

bool SetScreenshotEvery(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  // Starts at 1 because ParseOptions reads a screenshotEvery of 0 as not given.
  if (!ParseInteger(v, 1, 1'000'000'000, n)) {
    error = "--screenshot-every: '" + v + "' is not a number of frames";
    return false;
  }
  o.screenshotEvery = static_cast<int>(n);
  return true;
}

bool SetScreenshotAt(Options& o, const std::string& v, std::string& error) {
  size_t start = 0;
  // For 10,20,30 the parts start at 0, 3 and 6. The <= lets an empty part after a final comma
  // reach ParseInteger too, instead of being skipped silently.
  while (start <= v.size()) {
    const size_t comma = v.find(',', start);
    const std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long long n = 0;
    if (!ParseInteger(part, 0, 1'000'000'000, n)) {
      error = "--screenshot-at: '" + part + "' is not a frame number";
      return false;
    }
    // Adds to the list, so giving the option twice joins both sets of frames, whereas a repeated
    // --frames or --size replaces the earlier value.
    o.screenshotAt.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool SetScene(Options& o, const std::string& v, std::string& error) {
  // Refusing the dot as well as both slashes rules out parent folders and names with a file
  // extension.
  if (v.empty() || v.find_first_of("/\\.") != std::string::npos) {
    error = "--scene: '" + v + "' is not a scene name (a name under assets/Scenes, no folders)";
    return false;
  }
  o.scene = v;
  return true;
}

bool SetServiceServer(Options& o, const std::string& v, std::string& error) {
  // The rfind from position 0 tests the beginning only. The scheme alone is 8 characters long, so
  // something must follow it.
  if (v.rfind("https://", 0) != 0 || v.size() <= 8 || v.find_first_of(" \t\r\n") != std::string::npos) {
    error = "--service-server: '" + v + "' is not an https address like https://127.0.0.1:8443";
    return false;
  }
  o.serviceServer = v;
  return true;
}

bool SetServiceProbe(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  if (!ParseInteger(v, 1, 100'000, n)) {
    error = "--service-probe: '" + v + "' is not a number of reports from 1 to 100000";
    return false;
  }
  o.serviceProbe = static_cast<int>(n);
  return true;
}

// The columns are name, alias, argument, what the argument must be, help and setter. A null
// argument means the option takes no further word; a row with an argument needs the next column
// too, as the error message appends it. Help is written with Markdown backquotes, which Plain
// removes for the terminal.
constexpr std::array kOptionTable = {
    OptionRow{"--fullscreen", nullptr, nullptr, nullptr, "fill the screen",
               SetFlag<&Options::fullscreen>},
    OptionRow{"--size", nullptr, "WxH", "a size like 1280x720",
               "window size, e.g. `--size 720x1280` for a phone held upright (default 1280x720)", SetSize},
    OptionRow{"--headless", nullptr, nullptr, nullptr, "no window (tests and scripted runs)",
               SetFlag<&Options::headless>},
    OptionRow{"--frames", nullptr, "N", "a number of frames", "quit after N frames", SetFrames},
    OptionRow{"--fixed-dt", nullptr, "S", "seconds per frame", "every frame lasts S seconds: repeatable runs",
               SetFixedDt},
    OptionRow{"--paced", nullptr, nullptr, nullptr,
               "with `--fixed-dt`: hold the frame rate all the same, for runs against a server whose answers take "
               "real time",
               SetFlag<&Options::paced>},
    OptionRow{"--seed", nullptr, "N", "a number", "random seed", SetSeed},
    OptionRow{"--assets", nullptr, "DIR", "a folder", "the asset folder (default: the build's staged `build/assets`)",
               SetText<&Options::assets>},
    OptionRow{"--screenshot", nullptr, "DIR", "a folder",
               "save PNG pictures of what is drawn into DIR: the last frame, or the frames "
               "`--screenshot-every` or `--screenshot-at` name",
               SetText<&Options::screenshotDir>},
    OptionRow{"--screenshot-every", nullptr, "N", "a number of frames", "with `--screenshot`: every N-th frame",
               SetScreenshotEvery},
    OptionRow{"--screenshot-at", nullptr, "F1,F2,...", "frame numbers like 10,20,30",
               "with `--screenshot`: these frames", SetScreenshotAt},
    OptionRow{"--touches", nullptr, "FILE", "a touch script file",
               "play a touch script (format in `engine/input/TouchScript.h`)", SetText<&Options::touches>},
    OptionRow{"--demo", nullptr, nullptr, nullptr,
               "the runtime's demo: sprites, text in many scripts, a moving car (same as `--scene Demo`)", SetDemo},
    OptionRow{"--scene", nullptr, "NAME", "a scene name",
               "start `assets/Scenes/NAME` instead of the game, e.g. `--scene PainterDemo` (a car washed and painted)",
               SetScene},
    OptionRow{"--service-server", nullptr, "URL", "an https address",
               "send the service layer's reports to this server (every endpoint on it; reporting is off without "
               "one)",
               SetServiceServer},
    OptionRow{"--service-ca", nullptr, "FILE", "a PEM certificate file",
               "with `--service-server`: trust the certificates signed by FILE instead of the system's",
               SetText<&Options::serviceCa>},
    OptionRow{"--service-probe", nullptr, "N", "a number of reports",
               "with `--service-server`: queue N probe crash reports as soon as reporting starts (checks "
               "the server and the retry queue)",
               SetServiceProbe},
    OptionRow{"--help", "-h", nullptr, nullptr, "print the options and quit", SetFlag<&Options::help>},
};

std::string Plain(const char* markdown) {
  std::string out;
  for (const char* c = markdown; *c; ++c)
    if (*c != '`') out += *c;
  return out;
}

std::string Spelled(const OptionRow& row) {
  std::string s = row.name;
  if (row.argument) s += std::string(" ") + row.argument;
  return s;
}

// Builds the bracketed summary, broken into lines of up to 100 characters, then one line of help
// for each option.
std::string MakeUsage() {
  std::string text = "usage: lavimo";
  // 13 is the length of the opening words, so continued lines start under the first option.
  const std::string indent(13, ' ');
  size_t lineStart = 0;
  for (const OptionRow& row : kOptionTable) {
    const std::string item = " [" + Spelled(row) + "]";
    if (text.size() - lineStart + item.size() > 100) {
      text += "\n" + indent;
      // Points at the start of the new line, indent included, so the length test above measures
      // the current line only.
      lineStart = text.size() - indent.size();
    }
    text += item;
  }
  text += "\n";
  for (const OptionRow& row : kOptionTable) {
    std::string left = "  " + Spelled(row);
    if (row.alias) left += std::string(", ") + row.alias;
    // Pads the left column to 30, with at least two spaces before the help: 12 characters grow to
    // 30, while 29 become 31.
    left.resize(std::max<size_t>(left.size() + 2, 30), ' ');
    text += left + Plain(row.help) + "\n";
  }
  return text;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const OptionRow> OptionTable() { return kOptionTable; }

const char* UsageText() {
  // Built on the first call and kept, so the returned pointer stays valid after the function ends.
  static const std::string text = MakeUsage();
  return text.c_str();
}

// Uses the help as written, backquotes included. A vertical bar in a help text would split its
// cell.
std::string OptionsMarkdownTable() {
  std::string table = "| option | what it does |\n|---|---|\n";
  for (const OptionRow& row : kOptionTable) {
    table += "| `";
    table += Spelled(row);
    table += "`";
    if (row.alias) (table += ", `") += std::string(row.alias) + "`";
    ((table += " | ") += row.help) += " |\n";
  }
  return table;
}

// Expects the arguments without the program's name, as the first entry is already looked up as an
// option. The first mistake ends the parse with its reason in error. --help only sets a flag, so a
// wrong option after it still fails.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionRow* row = nullptr;
    // Either spelling leads to the same row, so -h acts exactly as --help.
    for (const OptionRow& s : kOptionTable)
      if (a == s.name || (s.alias && a == s.alias)) row = &s;
    if (!row) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
    // Static, so that value can point at it; the setters of options without an argument ignore it.
    static const std::string kNoValue;
    const std::string* value = &kNoValue;
    if (row->argument) {
      if (i + 1 >= args.size()) {
        error = a + " needs " + row->needs;
        return std::nullopt;
      }
      // Moves i on as well, so the loop does not read the argument as an option. The next word is
      // taken whatever it looks like, even with leading dashes.
      value = &args[++i];
    }
    if (!row->apply(o, *value, error)) return std::nullopt;
  }
  // A screenshot folder alone means: the last frame.
  if (!o.screenshotDir.empty() && o.screenshotEvery == 0 && o.screenshotAt.empty())
    o.screenshotAt.push_back(o.frames > 0 ? o.frames - 1 : 0);
  // For a folder given with --frames 100 and no frames named, the list now holds 99, as counting
  // starts at 0.
  return o;
}

}  // namespace app
