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
  world.Tick(1.0 / 60);
  std::string s;
  for (const Touch& t : Input::touches()) {
    if (!s.empty()) s += " ";
    s += std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase);
  }
  return s;
}

}  // namespace

TEST(Input, ScriptedTouchesArriveWithTheirPhasesFrameByFrame) {
  World world;
  Screen::NotifySize(1000, 500);
  TouchScript::Parse(R"(
    units viewport
    0 down 0 0.5 0.5
    2 move 0 0.6 0.5
    4 up 0 0.6 0.5
    1 tap 1 0.1 0.1      # a second finger meanwhile
  )").Play();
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
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  in.CancelAll();
  EXPECT_EQ(Frame(world), "0:Canceled");
  in.QueueMouseButton(false, {110, 50});
  EXPECT_EQ(Frame(world), "");
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(Input, DragExpandsIntoMovesAndBackKeyIsPressedOnce) {
  World world;
  Screen::NotifySize(100, 100);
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
    if (Input::touchCount()) xs.push_back(Input::GetTouch(0).position.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 40, 40}));
}

TEST(Input, BadScriptLinesAreReportedAndSkipped) {
  LogCapture log;
  TouchScript s = TouchScript::Parse("units parsecs\nsoon down 0 1 1\n5 hover 0 1 1\n6 down x 1 1\n7 up 0 1 1\n",
                                     "play.touches");
  EXPECT_EQ(s.events().size(), 1u);
  EXPECT_TRUE(log.Contains("play.touches:1:"));
  EXPECT_TRUE(log.Contains("play.touches:2:"));
  EXPECT_TRUE(log.Contains("unknown command 'hover'"));
  EXPECT_TRUE(log.Contains("play.touches:4:"));
  EXPECT_EQ(log.errorCount(), 4);
  TouchScript missing = TouchScript::Load("/nonexistent/file.touches");
  EXPECT_TRUE(missing.empty());
}
