// Scripted touches: a text file that plays fingers and keys into the input, so tests and headless runs can
// play the game. One command a line; '#' starts a comment.
//
//   units viewport            # positions 0..1 across the screen (default: "units screen", pixels)
//   120 down 0 0.5 0.5        # at frame 120 finger 0 goes down at (0.5, 0.5)
//   121 move 0 0.55 0.5
//   140 up 0 0.6 0.5
//   2.5s tap 1 0.3 0.7        # at 2.5 s of real time: down, and up one frame later
//   200 drag 0 0.2 0.5 0.8 0.5 30   # down, slide over 30 frames, up
//   300 back                  # the back key (Escape)
//
// Every field must be there and read completely, and nothing may follow the last one: the finger is a whole
// number from 0 to 9, positions are finite numbers, a frame is a whole number from 0 to 10,000,000, a time
// from 0 to 100,000 seconds, and a drag takes 1 to 10,000 frames. A script yields at most 200,000 events.
// A line that breaks a rule is logged with its line number and skipped; events past the limit are dropped
// with one error.
//
// Frames count from the frame on which the script starts; y runs up from the bottom of the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct ScriptedEvent {
  bool byTime = false;
  long long frame = 0;
  double seconds = 0;
  bool key = false;  // the back key instead of a pointer event
  PointerEvent pointer{PointerEvent::Kind::Down, 0, {}};
  bool viewportUnits = false;
};

class TouchScript {
 public:
  static constexpr long long kMaxFrame = 10'000'000;
  static constexpr double kMaxSeconds = 100'000;
  static constexpr int kMaxDragFrames = 10'000;
  static constexpr int kMaxFinger = 9;
  static constexpr size_t kMaxEvents = 200'000;

  // Parses the text; bad lines are logged (with source name and line number) and skipped.
  static TouchScript Parse(std::string_view text, std::string_view sourceName = "touch script");
  static TouchScript Load(const std::string& file);

  // Frame events by frame, then timed events by time (each in script order where they tie).
  const std::vector<ScriptedEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Lines refused (and the event limit, when reached) while parsing.
  int errorCount() const { return errors_; }

  // Starts playing into the world's input from the current frame on.
  void Play();

 private:
  std::vector<ScriptedEvent> events_;
  int errors_ = 0;
};

}  // namespace engine
