#include "engine/input/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

bool ParseWhen(const std::string& word, ScriptedEvent& e) {
  char* end = nullptr;
  if (!word.empty() && word.back() == 's') {
    e.byTime = true;
    e.seconds = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() - 1 && std::isfinite(e.seconds) && e.seconds >= 0;
  }
  e.frame = std::strtoll(word.c_str(), &end, 10);
  return end == word.c_str() + word.size() && e.frame >= 0;
}

// Shifts an event by a number of frames (or by that many 60ths of a second when timed).
ScriptedEvent Later(ScriptedEvent e, int frames) {
  if (e.byTime) e.seconds += frames / 60.0;
  else e.frame += frames;
  return e;
}

}  // namespace

TouchScript TouchScript::Parse(std::string_view text, std::string_view sourceName) {
  TouchScript script;
  bool viewport = false;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    auto fail = [&](const std::string& why) {
      Log::Error(std::string(sourceName) + ":" + std::to_string(number) + ": " + why + " (line skipped)");
    };
    if (first == "units") {
      std::string u;
      words >> u;
      if (u == "viewport") viewport = true;
      else if (u == "screen") viewport = false;
      else fail("units must be 'screen' or 'viewport'");
      continue;
    }
    ScriptedEvent e;
    e.viewportUnits = viewport;
    if (!ParseWhen(first, e)) {
      fail("'" + first + "' is not a frame number or a time like 2.5s");
      continue;
    }
    std::string command;
    words >> command;
    if (command == "back") {
      e.key = true;
      script.events_.push_back(e);
      continue;
    }
    int finger = 0;
    float x = 0, y = 0;
    if (!(words >> finger >> x >> y) || finger < 0 || !std::isfinite(x) || !std::isfinite(y)) {
      fail("expected '" + command + " <finger> <x> <y>'");
      continue;
    }
    e.pointer = {PointerEvent::Kind::Down, finger, {x, y}};
    if (command == "down" || command == "move" || command == "up") {
      e.pointer.kind = command == "down" ? PointerEvent::Kind::Down
                       : command == "move" ? PointerEvent::Kind::Move
                                           : PointerEvent::Kind::Up;
      script.events_.push_back(e);
    } else if (command == "tap") {
      script.events_.push_back(e);
      ScriptedEvent up = Later(e, 1);
      up.pointer.kind = PointerEvent::Kind::Up;
      script.events_.push_back(up);
    } else if (command == "drag") {
      float x1 = 0, y1 = 0;
      int frames = 0;
      if (!(words >> x1 >> y1 >> frames) || frames < 1 || frames > 100000) {
        fail("expected 'drag <finger> <x0> <y0> <x1> <y1> <frames>'");
        continue;
      }
      script.events_.push_back(e);
      for (int i = 1; i <= frames; ++i) {
        ScriptedEvent m = Later(e, i);
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        m.pointer.kind = PointerEvent::Kind::Move;
        m.pointer.position = {x + (x1 - x) * t, y + (y1 - y) * t};
        script.events_.push_back(m);
      }
      ScriptedEvent up = Later(e, frames + 1);
      up.pointer.kind = PointerEvent::Kind::Up;
      up.pointer.position = {x1, y1};
      script.events_.push_back(up);
    } else {
      fail("unknown command '" + command + "' (down, move, up, tap, drag, back)");
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(), [](const ScriptedEvent& a, const ScriptedEvent& b) {
    const double ka = a.byTime ? a.seconds * 1e6 : static_cast<double>(a.frame);
    const double kb = b.byTime ? b.seconds * 1e6 : static_cast<double>(b.frame);
    return a.byTime != b.byTime ? !a.byTime : ka < kb;
  });
  return script;
}

TouchScript TouchScript::Load(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("TouchScript: cannot read '" + file + "'; no touches will be played");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file);
}

void TouchScript::Play() {
  struct Player {
    std::vector<ScriptedEvent> pending;
    long long startFrame = 0;
    double startTime = 0;
  };
  auto player = std::make_shared<Player>();
  player->pending = events_;
  player->startFrame = Time::frameCount() + 1;  // the next frame counts as frame 0
  player->startTime = Time::unscaledTimeAsDouble();
  Input::system().feeder = [player](InputSystem& input) {
    const long long frame = Time::frameCount() - player->startFrame;
    const double seconds = Time::unscaledTimeAsDouble() - player->startTime;
    auto due = [&](const ScriptedEvent& e) { return e.byTime ? e.seconds <= seconds + 1e-6 : e.frame <= frame; };
    std::vector<ScriptedEvent> later;
    for (const ScriptedEvent& e : player->pending) {
      if (!due(e)) {
        later.push_back(e);
        continue;
      }
      if (e.key) {
        input.QueueKey(KeyCode::Back, true);
        input.QueueKey(KeyCode::Back, false);
        continue;
      }
      PointerEvent p = e.pointer;
      if (e.viewportUnits)
        p.position = {p.position.x * static_cast<float>(Screen::width()),
                      p.position.y * static_cast<float>(Screen::height())};
      input.QueuePointer(p);
    }
    player->pending.swap(later);
  };
}

}  // namespace engine
