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
  // Parses the text; bad lines are logged (with source name and line number) and skipped.
  static TouchScript Parse(std::string_view text, std::string_view sourceName = "touch script");
  static TouchScript Load(const std::string& file);

  const std::vector<ScriptedEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }

  // Starts playing into the world's input from the current frame on.
  void Play();

 private:
  std::vector<ScriptedEvent> events_;
};

}  // namespace engine
