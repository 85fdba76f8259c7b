#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: lavimo [--fullscreen] [--size WxH] [--headless] [--frames N] [--fixed-dt SECONDS]\n"
         "              [--seed N] [--assets DIR] [--screenshot DIR [--screenshot-every N]\n"
         "              [--screenshot-at F1,F2,...]] [--touches FILE] [--demo] [--scene NAME]\n"
         "  --headless        run without a window (tests, scripted play)\n"
         "  --frames N        quit after N frames\n"
         "  --fixed-dt S      advance every frame by S seconds (deterministic runs)\n"
         "  --screenshot DIR  save what is drawn as PNG files (with --screenshot-every or --screenshot-at)\n"
         "  --touches FILE    play a touch script (see engine/input/TouchScript.h)\n"
         "  --demo            show the runtime's demo scene (same as --scene Demo)\n"
         "  --scene NAME      show assets/Scenes/NAME instead of the game (e.g. PainterDemo)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      long long n = 0;
      if (!v) return std::nullopt;
      if (!ParseInt(*v, 0, 1'000'000'000, n)) {
        error = "--frames: '" + *v + "' is not a number of frames";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--fixed-dt") {
      const std::string* v = value("seconds per frame");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1) {
        error = "--fixed-dt: '" + *v + "' is not a step between 0 and 1 second";
        return std::nullopt;
      }
    } else if (a == "--size") {
      const std::string* v = value("a size like 1280x720");
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v->substr(0, x), 64, 16384, w) ||
          !ParseInt(v->substr(x + 1), 64, 16384, h)) {
        error = "--size: '" + *v + "' is not a size like 1280x720 (64 to 16384 pixels a side)";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      long long n = 0;
      if (!v) return std::nullopt;
      if (!ParseInt(*v, 0, 9'000'000'000'000'000'000LL, n)) {
        error = "--seed: '" + *v + "' is not a non-negative number";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--screenshot") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.screenshotDir = *v;
    } else if (a == "--screenshot-every") {
      const std::string* v = value("a number of frames");
      long long n = 0;
      if (!v) return std::nullopt;
      if (!ParseInt(*v, 1, 1'000'000'000, n)) {
        error = "--screenshot-every: '" + *v + "' is not a number of frames";
        return std::nullopt;
      }
      o.screenshotEvery = static_cast<int>(n);
    } else if (a == "--screenshot-at") {
      const std::string* v = value("frame numbers like 10,20,30");
      if (!v) return std::nullopt;
      size_t start = 0;
      while (start <= v->size()) {
        const size_t comma = v->find(',', start);
        const std::string part = v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long n = 0;
        if (!ParseInt(part, 0, 1'000'000'000, n)) {
          error = "--screenshot-at: '" + part + "' is not a frame number";
          return std::nullopt;
        }
        o.screenshotAt.push_back(static_cast<int>(n));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--touches") {
      const std::string* v = value("a touch script file");
      if (!v) return std::nullopt;
      o.touches = *v;
    } else if (a == "--demo") {
      o.scene = "Demo";
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      if (v->empty() || v->find_first_of("/\\.") != std::string::npos) {
        error = "--scene: '" + *v + "' is not a scene name (a name under assets/Scenes, no folders)";
        return std::nullopt;
      }
      o.scene = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.assets = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // A screenshot folder alone means: the last frame.
  if (!o.screenshotDir.empty() && o.screenshotEvery == 0 && o.screenshotAt.empty())
    o.screenshotAt.push_back(o.frames > 0 ? o.frames - 1 : 0);
  return o;
}

}  // namespace app
