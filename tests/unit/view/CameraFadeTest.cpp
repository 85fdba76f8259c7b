/*
 * Steps a world by hand to check how a cover sprite fades, who is told when a fade ends, and how
 * the camera controller picks its interface camera and computes rectangle corners. The fade tests
 * share a fixture that starts with an opaque cover, so a fade out has something to reveal. Each
 * starts a fade, runs ticks and then reads the cover's alpha and the recorded completions. The
 * time scale is global state, so the fixture restores it after every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "view/CameraController.h"
#include "view/CameraFadeController.h"

using namespace engine;
using shell::CameraController;
using shell::CameraFadeController;

namespace {

struct Receiver : shell::ICameraFade {
  std::vector<std::string> heard;
  void OnCameraFadeInComplete() override { heard.push_back("in"); }
  void OnCameraFadeOutComplete() override { heard.push_back("out"); }
};

struct CameraFadeTest : ::testing::Test {
  World world;
  CameraFadeController* fade = nullptr;
  SpriteRenderer* cover = nullptr;
  // Init runs by hand, after the sprite and the fade time are set.
  void SetUp() override {
    GameObject* go = GameObject::Create("Fade");
    cover = go->AddComponent<SpriteRenderer>();
    cover->color = Color(0, 0, 0, 1);
    fade = go->AddComponent<CameraFadeController>();
    fade->selfSprite = cover;
    fade->timeCameraFade = 0.8f;
    fade->Init();
  }
  void TearDown() override { Time::SetTimeScale(1); }
  void Run(double seconds, double step = 0.05) {
    // The small margin stops an extra tick when the summed steps end up a rounding error below the
    // target.
    for (double t = 0; t < seconds - 1e-9; t += step) world.Tick(step);
  }
};

TEST_F(CameraFadeTest, FadeOutRevealsDisablesTheCoverAndTellsItsReceiver) {
  Receiver r;
  fade->CameraFadeOut(&r);
  EXPECT_TRUE(fade->IsFadeInProgress());
  Run(0.4);
  // Half of the 0.8 s has passed. The tolerance of 0.07 allows for one tick, which changes alpha
  // by 0.05 / 0.8 = 0.0625.
  EXPECT_NEAR(cover->color.a, 0.5f, 0.07f) << "linear over the fade time";
  EXPECT_TRUE(r.heard.empty());
  Run(0.5);
  EXPECT_EQ(r.heard, std::vector<std::string>{"out"});
  EXPECT_FALSE(fade->IsFadeInProgress());
  EXPECT_FALSE(cover->enabled());
  EXPECT_EQ(fade->eventReceiver, nullptr) << "a receiver hears one completion only";
}

TEST_F(CameraFadeTest, ReplacedFadeNeverCompletesAndTheNewOneStartsWhereTheCoverIs) {
  Receiver first, second;
  fade->CameraFadeOut(&first);
  Run(0.4);
  const float halfway = cover->color.a;
  fade->CameraFadeIn(&second, 0);
  // A tick this short barely moves the alpha, so it exposes the value the new fade starts from.
  world.Tick(0.0001);
  EXPECT_NEAR(cover->color.a, halfway, 0.01f) << "no jump back to transparent or opaque";
  Run(1.0);
  EXPECT_TRUE(first.heard.empty());
  EXPECT_EQ(second.heard, std::vector<std::string>{"in"});
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  EXPECT_TRUE(cover->enabled());
}

TEST_F(CameraFadeTest, FadeToTransparentWithoutReceiverKeepsTheCoverEnabled) {
  fade->CameraFadeOut();
  Run(1.0);
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
  // With a receiver the cover is disabled at the end of a fade out; without one it stays enabled
  // at alpha 0.
  EXPECT_TRUE(cover->enabled());
}

TEST_F(CameraFadeTest, DelayAndFadeRunOnRealTime) {
  fade->CameraFadeOut();
  Run(1.0);
  Time::SetTimeScale(0);  // a paused game still fades
  Receiver r;
  fade->CameraFadeIn(&r, 0.5f);
  // The delay of 0.5 s still has 0.05 s to go here. The next 0.45 s ends about 0.4 s into the
  // fade, and the last 0.5 s passes its end at 1.3 s.
  Run(0.45);
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f) << "unchanged during the delay";
  Run(0.45);
  EXPECT_GT(cover->color.a, 0.0f);
  EXPECT_LT(cover->color.a, 1.0f);
  Run(0.5);
  EXPECT_EQ(r.heard, std::vector<std::string>{"in"});
}

TEST_F(CameraFadeTest, CompletionKindFollowsTheFinalOpacity) {
  // A "fade in" to an already transparent cover is impossible; but a fade started by hand towards 0 with
  // a receiver reports a fade out, whichever call started it.
  Receiver r;
  fade->eventReceiver = &r;
  fade->UpdateColor(0, 0);
  Run(1.0);
  EXPECT_EQ(r.heard, std::vector<std::string>{"out"});
}

struct Listener final : Component, shell::IFadeMessageReceiver {
  std::vector<std::string> heard;
  void OnFadeMessage(const std::string& operation) override { heard.push_back(operation); }
};

TEST_F(CameraFadeTest, ByNameCompletionAndReceiverBothHearTheFade) {
  Listener* listener = GameObject::Create("Listener")->AddComponent<Listener>();
  Receiver r;
  fade->CameraFadeOut(&r);
  // Replaces the first fade but not its receiver, so one completion reaches both the named target
  // and r.
  fade->CameraFadeOut(listener->gameObject(), "OnRevealed");  // keeps the receiver set before
  Run(1.0);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"OnRevealed"});
  EXPECT_EQ(r.heard, std::vector<std::string>{"out"});
  fade->CameraFadeIn(listener->gameObject(), "OnCovered");
  Destroy(listener->gameObject());  // a target gone before the end is skipped
  Run(1.0);
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
}

TEST(CameraControllerTest, GuiCameraFallsBackToTheMainCameraAndKeepsIt) {
  World world;
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  Camera* main = go->AddComponent<Camera>();
  CameraController* cameras = GameObject::Create("Cameras")->AddComponent<CameraController>();
  EXPECT_EQ(cameras->GuiCamera(), main);
  // Without the tag a new lookup could not find this camera, so the second result must come from
  // the stored one.
  go->SetTag("Untagged");
  EXPECT_EQ(cameras->GuiCamera(), main) << "kept once taken";
}

TEST(CameraControllerTest, CornersOfATurnedRectangle) {
  using C = CameraController::CAMERA_CORNER;
  struct Case {
    C corner;
    float angle;
    Vector3 expected;
  };
  const Vector2 size(4, 2), centre(1, 1);
  // Each corner is the centre plus half the size, turned counterclockwise about the centre. At 90
  // degrees the top right offset (2, 1) becomes (-1, 2), which gives (0, 3). A value outside the
  // four corners yields zero, not the centre.
  const Case cases[] = {
      {C::top_left, 0, {-1, 2, 0}},     {C::top_right, 0, {3, 2, 0}},    {C::bottom_left, 0, {-1, 0, 0}},
      {C::bottom_right, 0, {3, 0, 0}},  {C::top_right, 90, {0, 3, 0}},   {C::bottom_left, 90, {2, -1, 0}},
      {static_cast<C>(4), 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 p = CameraController::GetCameraCorner(c.corner, size, centre, c.angle);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << static_cast<int>(c.corner) << " at " << c.angle;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << static_cast<int>(c.corner) << " at " << c.angle;
    EXPECT_EQ(p.z, 0.0f);
  }
}

}  // namespace
