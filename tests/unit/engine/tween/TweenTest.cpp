/*
 * Drives tweens through whole world frames of fixed length and reads the result from the target's
 * transform or from a callback. Tweens are started through static calls and advance only when the
 * world ticks, so each test counts frames to know the tween's time. Expected values follow from
 * frames times step, less any delay, put through the loop kind and the ease.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// Ten frames make one second, the duration of most tweens here.
constexpr double kStep = 0.1;

struct TweenFixture : ::testing::Test {
  World world;
  // Declared after world, so the world exists when the object is created.
  GameObject* go = GameObject::Create("target");
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kStep);
  }
  float X() const { return go->transform()->localPosition().x; }
};
}  // namespace

TEST_F(TweenFixture, MoveReachesTargetAtDurationAndCompletesOnce) {
  int completions = 0;
  Tween::MoveLocal(go->transform(), {2, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Frames(5);
  EXPECT_NEAR(X(), 1.0f, 1e-4f);  // linear by default
  Frames(5);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  EXPECT_EQ(completions, 1);
  // Frames past the end must not fire the callback again.
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(TweenFixture, LoopKinds) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    int frames;
    float expectedX;  // duration 1 s, 0 -> 1, linear
  };
  // At 0.1 s a frame, 15 frames are 1.5 loops, so Restart stands at 0.5; 13 frames of Yoyo are 0.3
  // into the way back, 1 - 0.3 = 0.7; 25 frames of Incremental are two full loops plus a half,
  // 2.5.
  const Case cases[] = {
      {"restart mid second loop", LoopType::Restart, 3, 15, 0.5f},
      {"yoyo on the way back", LoopType::Yoyo, 2, 13, 0.7f},
      {"yoyo ends at start", LoopType::Yoyo, 2, 25, 0.0f},
      {"incremental keeps climbing", LoopType::Incremental, 3, 25, 2.5f},
      {"incremental ends at three", LoopType::Incremental, 3, 40, 3.0f},
      {"restart forever", LoopType::Restart, -1, 102, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tween starts from the current position, so every case has to begin at 0.
    go->transform()->SetLocalPosition({0, 0, 0});
    Tween::MoveLocal(go->transform(), {1, 0, 0}, 1.0f).SetLoops(c.loops, c.type);
    Frames(c.frames);
    EXPECT_NEAR(X(), c.expectedX, 1e-3f);
    // The endless case never finishes by itself, and a tween left running would move the object
    // during the next case.
    Tween::Kill(go);
  }
}

TEST_F(TweenFixture, EaseDelayAndSpeed) {
  // Delay 0.5 s then ease-in quad over 1 s: at 1.0 s we are half way in time, a quarter in value.
  Tween::MoveLocal(go->transform(), {4, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::InQuad);
  // 0.4 s is still inside the delay, so the object has not moved.
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  Frames(6);
  EXPECT_NEAR(X(), 1.0f, 1e-3f);
  Tween::Kill(go);

  // Speed based: 2 units per second over a distance of 3 takes 1.5 s.
  go->transform()->SetLocalPosition({0, 0, 0});
  bool done = false;
  // With SetSpeedBased the last argument, 2, is read as units per second and no longer as a
  // duration.
  Tween::MoveLocal(go->transform(), {3, 0, 0}, 2.0f).SetSpeedBased().OnComplete([&] { done = true; });
  Frames(14);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_NEAR(X(), 3.0f, 1e-4f);
}

TEST_F(TweenFixture, IgnoreTimeScaleRunsOnRealTime) {
  Time::SetTimeScale(0.0f);
  // Starting at -1 shows that the callback ran: a scaled value of 0 can only come from the tween.
  float scaled = -1, real = -1;
  Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
  Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetIgnoreTimeScale();
  Frames(5);
  EXPECT_NEAR(scaled, 0.0f, 1e-5f);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  // The time scale is static and outlives the fixture; left at 0 it would freeze the tweens of
  // later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenFixture, KillByTargetAndIdAndWithCompletion) {
  GameObject* other = GameObject::Create("other");
  int completed = 0;
  Tween::MoveLocal(go->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Tween::Scale(go->transform(), {2, 2, 2}, 1.0f);
  Tween::MoveLocal(other->transform(), {1, 0, 0}, 1.0f).SetId("slide");
  Frames(2);
  EXPECT_EQ(Tween::Kill(go), 2);
  EXPECT_EQ(completed, 0);  // a plain kill does not complete
  // The flag asks for completion, which puts the object at its end value although only 0.2 s have
  // passed.
  EXPECT_EQ(Tween::KillById("slide", true), 1);
  EXPECT_NEAR(other->transform()->localPosition().x, 1.0f, 1e-5f);
  const float frozen = X();
  Frames(3);
  EXPECT_EQ(X(), frozen);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenFixture, CompletionCanChainANewTweenAndDeadTargetsEndQuietly) {
  // The chain pattern: each completion kills what runs on the object and starts the next leg.
  int legs = 0;
  // Runs inside the completion of the tween it follows, so Kill is called while that tween is
  // finishing. The targets are 1, 2 and 3; the third completion starts nothing more.
  std::function<void()> next = [&] {
    ++legs;
    Tween::Kill(go);
    if (legs < 3) Tween::Scale(go->transform(), {1.0f + legs, 1, 1}, 0.2f).OnComplete(next);
  };
  Tween::Scale(go->transform(), {1, 1, 1}, 0.2f).OnComplete(next);
  Frames(10);
  EXPECT_EQ(legs, 3);
  EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 1e-4f);

  bool called = false;
  Tween::MoveLocal(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { called = true; });
  Destroy(go);
  // Two seconds, twice the duration, so a completion that was still due would have shown.
  Frames(20);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenFixture, RotationTakesTheShortWay) {
  go->transform()->SetLocalEulerAngles({0, 0, 350});
  Tween::Rotate(go->transform(), {0, 0, 10}, 1.0f);
  // From 350 to 10 the short way is +20 degrees, so half way is 360, read as 0. The long way would
  // stand at 180.
  Frames(5);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 0.01f);
}
