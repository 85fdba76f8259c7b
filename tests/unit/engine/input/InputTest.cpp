/*
 * Drives touch input one frame at a time and compares what the game would read with strings such
 * as "0:Moved 1:Ended". Input comes either from a touch script, parsed and then played, or from
 * pointer and mouse events queued directly on the input system. In both cases the world has to
 * tick before the result is read. The script parsing tests need no world: they count the events
 * kept and search the messages caught by a LogCapture, which has to exist before the parse.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"

using namespace engine;

namespace {

// "finger:phase" for every touch of the frame.
std::string Frame(World& world) {
  // The tick comes first, so the string describes the new frame. Each call therefore uses up one
  // frame, and calling twice does not read the same state twice.
  world.Tick(1.0 / 60);
  std::string s;
  // The order of the touches is kept, so the expected strings also fix which finger is listed
  // first.
  for (const Touch& t : Input::touches()) {
    if (!s.empty()) s += " ";
    s += std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase);
  }
  return s;
}

}  // namespace

TEST(Input, ScriptedTouchesArriveWithTheirPhasesFrameByFrame) {
  World world;
  // The size turns viewport positions into pixels: 0.5 of 1000 is 500 and 0.6 is 600, which gives
  // the delta of 100 checked below.
  Screen::NotifySize(1000, 500);
  TouchScript::Parse(R"(
    units viewport
    0 down 0 0.5 0.5
    2 move 0 0.6 0.5
    4 up 0 0.6 0.5
    1 tap 1 0.1 0.1      # a second finger meanwhile
  )").Play();
  // The tap is one script line but fills two frames, down in 1 and up in 2. Finger 0 has no event
  // in frames 1 and 3, yet it is still listed, as Stationary, until its up in frame 4.
  const std::vector<std::string> expected = {
      "0:Began",                  // frame 0
      "0:Stationary 1:Began",     // frame 1
      "0:Moved 1:Ended",          // frame 2
      "0:Stationary",             // frame 3
      "0:Ended",                  // frame 4
      "",                         // frame 5
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(Frame(world), expected[i]);
    // Frame 2 is the one in which the move arrives, so only there does the delta hold the whole
    // step from 500 to 600.
    if (i == 2) {
      const Touch& t = Input::GetTouch(0);
      EXPECT_FLOAT_EQ(t.position.x, 600);  // viewport 0.6 of 1000 px
      EXPECT_FLOAT_EQ(t.deltaPosition.x, 100);
    }
  }
}

TEST(Input, DownAndUpBetweenTwoFramesIsStillSeenAsABeganThenEnded) {
  World world;
  InputSystem& in = Input::system();
  // Both events are queued before the first tick. The up has to wait for the second frame, or a
  // quick tap would never show as Began.
  in.QueuePointer({PointerEvent::Kind::Down, 3, {10, 10}});
  in.QueuePointer({PointerEvent::Kind::Up, 3, {12, 10}});
  EXPECT_EQ(Frame(world), "3:Began");
  EXPECT_EQ(Frame(world), "3:Ended");
  EXPECT_EQ(Frame(world), "");
}

TEST(Input, MouseActsAsFingerZeroAndFocusLossCancels) {
  World world;
  InputSystem& in = Input::system();
  in.QueueMouseButton(true, {100, 50});
  EXPECT_EQ(Frame(world), "0:Began");
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  in.QueueMouseMove({110, 50});
  EXPECT_EQ(Frame(world), "0:Moved");
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The button is still held, but the "down" answer is true only in the frame of the press.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  in.CancelAll();
  EXPECT_EQ(Frame(world), "0:Canceled");
  // The touch already ended as Canceled, so the late release adds no touch, while the mouse button
  // itself still reports going up.
  in.QueueMouseButton(false, {110, 50});
  EXPECT_EQ(Frame(world), "");
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(Input, DragExpandsIntoMovesAndBackKeyIsPressedOnce) {
  World world;
  Screen::NotifySize(100, 100);
  // A drag of 4 frames from x 0 to 40 moves 10 a frame: down at 0 in frame 0, moves to 10, 20, 30
  // and 40 in frames 1 to 4, and up in frame 5, still at 40. That is why 40 is expected twice.
  TouchScript::Parse("0 drag 0 0 0 40 0 4\n2 back\n").Play();
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    world.Tick(1.0 / 60);
    if (i == 2) {
      EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    }
    if (i == 3) {
      EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
    }
    // Frames without a touch add nothing, so six values also prove that the finger was present in
    // all six frames.
    if (Input::touchCount()) xs.push_back(Input::GetTouch(0).position.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 40, 40}));
}

TEST(Input, BadScriptLinesAreReportedAndSkipped) {
  LogCapture log;
  // One fault per line: an unknown unit, a frame that is no number, an unknown command, a bad
  // coordinate. Only the fifth line is good, hence one event and four errors.
  TouchScript s = TouchScript::Parse("units parsecs\nsoon down 0 1 1\n5 hover 0 1 1\n6 down x 1 1\n7 up 0 1 1\n",
                                     "play.touches");
  EXPECT_EQ(s.events().size(), 1u);
  EXPECT_TRUE(log.Contains("play.touches:1:"));
  EXPECT_TRUE(log.Contains("play.touches:2:"));
  EXPECT_TRUE(log.Contains("unknown command 'hover'"));
  EXPECT_TRUE(log.Contains("play.touches:4:"));
  EXPECT_EQ(log.errorCount(), 4);
  // Loaded after the errors are counted, so nothing logged here can change that count.
  TouchScript missing = TouchScript::Load("/nonexistent/file.touches");
  EXPECT_TRUE(missing.empty());
}

TEST(Input, MalformedScriptLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* name;
    const char* line;
    // Only a part of the message, looked up with Contains.
    const char* reason;
  };
  const Case kCases[] = {
      {"tap without a finger", "150 tap 0.5 0.5", "with 3 fields, got 2"},
      {"fractional finger", "150 tap 1.5 0.5 0.5", "not a finger"},
      {"negative finger", "150 down -1 0.5 0.5", "not a finger"},
      {"finger beyond ten", "150 down 10 0.5 0.5", "not a finger"},
      {"extra field", "150 down 0 0.5 0.5 7", "got 4"},
      {"position partly a number", "150 move 0 0.5e 0.5", "not two finite numbers"},
      {"position not finite", "150 move 0 inf 0.5", "not two finite numbers"},
      {"drag without a length", "150 drag 0 0 0 1 1", "got 5"},
      {"drag too long", "150 drag 0 0 0 1 1 10001", "not a drag length"},
      {"drag length partly a number", "150 drag 0 0 0 1 1 30x", "not a drag length"},
      {"back with an argument", "150 back now", "nothing after it"},
      {"frame beyond the cap", "10000001 tap 0 0.5 0.5", "not a frame number"},
      {"frame beyond a long long", "9223372036854775807 tap 0 0.5 0.5", "not a frame number"},
      {"frame with a fraction", "1.5 tap 0 0.5 0.5", "not a frame number"},
      {"time beyond the cap", "100001s tap 0 0.5 0.5", "not a frame number"},
      {"time without a number", "s tap 0 0.5 0.5", "not a frame number"},
      {"units with an extra word", "units viewport please", "expected 'units screen' or 'units viewport'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const TouchScript s = TouchScript::Parse(std::string("0 down 0 1 1\n\n") + c.line + "\n", "play.touches");
    EXPECT_EQ(s.events().size(), 1u) << "only the good first line";
    EXPECT_EQ(s.errorCount(), 1);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains("play.touches:3:")) << log.text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.text();
  }
}

TEST(Input, ScriptsStopAtTheEventLimitWithOneError) {
  // Each line makes 10,002 events (down, 10,000 moves, up): the limit of 200,000 is reached on line 20.
  std::string text;
  for (int i = 0; i < 170; ++i) text += std::to_string(i) + " drag 0 0.1 0.1 0.9 0.9 10000\n";
  LogCapture log;
  const TouchScript s = TouchScript::Parse(text, "long.touches");
  EXPECT_EQ(s.events().size(), 19u * 10002u);
  EXPECT_EQ(log.errorCount(), 1) << log.text();
  EXPECT_TRUE(log.Contains("long.touches:20: more than 200000 events")) << log.text();
}

TEST(Input, TimedAndFramedEventsPlayInOrderFromALongScript) {
  World world;
  Screen::NotifySize(100, 100);
  // Lines out of order, a timed tap among them, and a long tail that must not be looked at every frame.
  std::string text = "3 down 1 30 30\n1 down 0 10 10\n0.06s tap 2 50 50\n5 up 1 30 30\n2 up 0 10 10\n";
  // These moves start at frame 100, far beyond the six frames played, so finger 3 must not appear.
  for (int i = 0; i < 1000; ++i) text += std::to_string(100 + i) + " move 3 1 1\n";
  TouchScript::Parse(text).Play();
  // 0.06 s lies between 3/60 = 0.05 and 4/60 = 0.067, and the tap is expected in frame 3, together
  // with the down of finger 1 that was scripted by frame number.
  const std::vector<std::string> expected = {"", "0:Began", "0:Ended", "1:Began 2:Began", "1:Stationary 2:Ended",
                                             "1:Ended"};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(Frame(world), expected[i]);
  }
}
