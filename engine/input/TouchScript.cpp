/*
 * Reads a text script of finger and key commands into events and plays them into the input system.
 * Parse handles one line at a time: a good line yields one or more events, a bad one is logged,
 * counted and skipped, and a stable sort at the end puts frame events before timed ones. Play
 * copies the events into a shared player and installs a feeder, which InputSystem::BeginFrame
 * calls each frame to queue what has come due. Playback depends on that sort, because its cursors
 * only move forward.
 */
#include "engine/input/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TextNumbers.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A position: a finite number that a float holds.
bool ReadFloat(const std::string& word, float& out) {
  double value = 0;
  // The range is checked on the double, because converting a value beyond float's range is
  // undefined: 1e39 is refused here.
  if (!ParseReal(word, value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

bool ParseWhen(const std::string& word, ScriptedEvent& e) {
  // A trailing 's' selects time: "2.5s" gives 2.5 seconds, while "120" gives frame 120.
  if (!word.empty() && word.back() == 's') {
    e.byTime = true;
    const std::string number = word.substr(0, word.size() - 1);
    return ParseReal(number, e.seconds) && e.seconds >= 0 && e.seconds <= TouchScript::kMaxSeconds;
  }
  return ParseInteger(word, 0, TouchScript::kMaxFrame, e.frame);
}

// Shifts an event by a number of frames (or by that many 60ths of a second when timed).
ScriptedEvent Later(ScriptedEvent e, int frames) {
  // A timed step is a fixed 1/60 s whatever the real frame rate: a tap at 2.5s is released at
  // about 2.517 s. If both fall due in one slow frame, the input system still shows Began first
  // and Ended a frame later.
  if (e.byTime) e.seconds += frames / 60.0;
  else e.frame += frames;
  return e;
}

}  // namespace

TouchScript TouchScript::Parse(std::string_view text, std::string_view sourceName) {
  TouchScript script;
  bool viewport = false;
  bool full = false;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream split(line);
    std::vector<std::string> w;
    for (std::string word; split >> word;) w.push_back(std::move(word));
    if (w.empty()) continue;
    // Only logs and counts; each caller must continue to the next line itself.
    auto fail = [&](const std::string& why) {
      ++script.errors_;
      Log::Error(std::string(sourceName) + ":" + std::to_string(number) + ": " + why + " (line skipped)");
    };
    if (w[0] == "units") {
      if (w.size() == 2 && w[1] == "viewport") viewport = true;
      else if (w.size() == 2 && w[1] == "screen") viewport = false;
      else fail("expected 'units screen' or 'units viewport'");
      continue;
    }
    ScriptedEvent e;
    // Each event keeps the units in force on its line, so a script may switch between them midway.
    e.viewportUnits = viewport;
    if (!ParseWhen(w[0], e)) {
      fail("'" + w[0] + "' is not a frame number (0 to " + std::to_string(kMaxFrame) +
           ") or a time like 2.5s (at most " + std::to_string(static_cast<long long>(kMaxSeconds)) + " s)");
      continue;
    }
    const std::string command = w.size() > 1 ? w[1] : std::string();
    // Collects the line's events first, so that a line is added whole or not at all.
    std::vector<ScriptedEvent> made;
    if (command == "back") {
      if (w.size() != 2) {
        fail("expected '<when> back' and nothing after it");
        continue;
      }
      e.key = true;
      made.push_back(e);
    } else if (command == "down" || command == "move" || command == "up" || command == "tap" || command == "drag") {
      const bool drag = command == "drag";
      // Counts all words, including the time and the command, hence the - 2 in the message. That
      // subtraction cannot wrap, since a known command means at least two words.
      const size_t fields = drag ? 8 : 5;
      long long finger = 0;
      float x = 0, y = 0;
      const char* usage = drag ? "expected 'drag <finger> <x0> <y0> <x1> <y1> <frames>'"
                               : "expected '<command> <finger> <x> <y>'";
      if (w.size() != fields) {
        fail(std::string(usage) + " with " + std::to_string(fields - 2) + " fields, got " +
             std::to_string(w.size() - 2));
        continue;
      }
      if (!ParseInteger(w[2], 0, kMaxFinger, finger)) {
        fail("'" + w[2] + "' is not a finger (a whole number from 0 to " + std::to_string(kMaxFinger) + ")");
        continue;
      }
      if (!ReadFloat(w[3], x) || !ReadFloat(w[4], y)) {
        fail("position '" + w[3] + " " + w[4] + "' is not two finite numbers");
        continue;
      }
      e.pointer = {PointerEvent::Kind::Down, static_cast<int>(finger), {x, y}};
      if (command == "tap") {
        made.push_back(e);
        ScriptedEvent up = Later(e, 1);
        up.pointer.kind = PointerEvent::Kind::Up;
        made.push_back(up);
      } else if (!drag) {
        e.pointer.kind = command == "down" ? PointerEvent::Kind::Down
                         : command == "move" ? PointerEvent::Kind::Move
                                             : PointerEvent::Kind::Up;
        made.push_back(e);
      } else {
        float x1 = 0, y1 = 0;
        long long frames = 0;
        if (!ReadFloat(w[5], x1) || !ReadFloat(w[6], y1)) {
          fail("end position '" + w[5] + " " + w[6] + "' is not two finite numbers");
          continue;
        }
        if (!ParseInteger(w[7], 1, kMaxDragFrames, frames)) {
          fail("'" + w[7] + "' is not a drag length (1 to " + std::to_string(kMaxDragFrames) + " frames)");
          continue;
        }
        // With "200 drag 0 0.2 0.5 0.8 0.5 30" the down comes at frame 200, the moves at 201 to
        // 230 and the up at 231, 32 events in all. Move 15 has t = 0.5 and so x = 0.5; the last
        // has t = 1 and reaches the end point before the release.
        made.push_back(e);
        for (int i = 1; i <= frames; ++i) {
          ScriptedEvent m = Later(e, i);
          const float t = static_cast<float>(i) / static_cast<float>(frames);
          m.pointer.kind = PointerEvent::Kind::Move;
          m.pointer.position = {x + (x1 - x) * t, y + (y1 - y) * t};
          made.push_back(m);
        }
        ScriptedEvent up = Later(e, static_cast<int>(frames) + 1);
        up.pointer.kind = PointerEvent::Kind::Up;
        up.pointer.position = {x1, y1};
        made.push_back(up);
      }
    } else {
      fail("unknown command '" + command + "' (down, move, up, tap, drag, back)");
      continue;
    }
    // Tested before adding: with 199,990 events stored, a drag that makes 32 adds none of them and
    // ends the parsing, though a later, shorter line might have fitted.
    if (script.events_.size() + made.size() > kMaxEvents) {
      if (!full) {
        ++script.errors_;
        Log::Error(std::string(sourceName) + ":" + std::to_string(number) + ": more than " +
                   std::to_string(kMaxEvents) + " events; this line and the rest are dropped");
      }
      full = true;
      break;
    }
    script.events_.insert(script.events_.end(), made.begin(), made.end());
  }
  // Stable, so that a down and an up on the same frame keep their script order. Frame events must
  // come first, because Play splits the list at the first timed one.
  std::stable_sort(script.events_.begin(), script.events_.end(), [](const ScriptedEvent& a, const ScriptedEvent& b) {
    if (a.byTime != b.byTime) return !a.byTime;
    return a.byTime ? a.seconds < b.seconds : a.frame < b.frame;
  });
  return script;
}

TouchScript TouchScript::Load(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    // An unreadable file yields an empty script, not an exception; errorCount() is 0 then, as no
    // line was parsed.
    Log::Error("TouchScript: cannot read '" + file + "'; no touches will be played");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file);
}

void TouchScript::Play() {
  // The events are sorted, so each frame looks only at those from the cursors on: frame events and timed events
  // each keep one. Within a frame, frame events come before timed ones.
  struct Player {
    std::vector<ScriptedEvent> events;
    size_t nextFrameEvent = 0;
    size_t nextTimedEvent = 0;
    long long startFrame = 0;
    double startTime = 0;
  };
  // Shared with the feeder, which outlives this call; with its own copy of the events, playback
  // does not need the TouchScript to stay alive. Installing it replaces any earlier feeder.
  auto player = std::make_shared<Player>();
  player->events = events_;
  player->nextTimedEvent = static_cast<size_t>(
      std::find_if(events_.begin(), events_.end(), [](const ScriptedEvent& e) { return e.byTime; }) - events_.begin());
  const size_t firstTimed = player->nextTimedEvent;
  player->startFrame = Time::frameCount() + 1;  // the next frame counts as frame 0
  player->startTime = Time::unscaledTimeAsDouble();
  Input::system().feeder = [player, firstTimed](InputSystem& input) {
    const long long frame = Time::frameCount() - player->startFrame;
    const double seconds = Time::unscaledTimeAsDouble() - player->startTime;
    auto send = [&](const ScriptedEvent& e) {
      if (e.key) {
        // Both changes go into one batch, so KeyDown is true for a single frame and the key is not
        // left held.
        input.QueueKey(KeyCode::Back, true);
        input.QueueKey(KeyCode::Back, false);
        return;
      }
      PointerEvent p = e.pointer;
      // Converted when sent, not when parsed, so the screen size of that moment counts: 0.5 at
      // width 1920 becomes 960.
      if (e.viewportUnits)
        p.position = {p.position.x * static_cast<float>(Screen::width()),
                      p.position.y * static_cast<float>(Screen::height())};
      input.QueuePointer(p);
    };
    const auto& events = player->events;
    // Uses <= so that events are caught up on, not lost, if frame numbers were passed over. Before
    // the start frame the count is negative and nothing is due.
    for (; player->nextFrameEvent < firstTimed && events[player->nextFrameEvent].frame <= frame; ++player->nextFrameEvent)
      send(events[player->nextFrameEvent]);
    // The small tolerance keeps rounding in the time sums from putting an event off by a whole
    // frame.
    for (; player->nextTimedEvent < events.size() && events[player->nextTimedEvent].seconds <= seconds + 1e-6;
         ++player->nextTimedEvent)
      send(events[player->nextTimedEvent]);
  };
}

}  // namespace engine
