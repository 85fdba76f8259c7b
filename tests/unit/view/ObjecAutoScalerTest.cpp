// The narrow-screen scaler: full size at 9:16 and wider, linearly down to 75 % at aspect 0.45.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "view/ObjecAutoScaler.h"

using namespace engine;
using shell::ObjecAutoScaler;

namespace {

// One table row: a width over height and the factor expected for it within 1e-5.
struct AspectCase {
  const char* name;
  float aspect;
  float k;  // 1 - 0.25 * clamp((aspect - 0.5625) / -0.1125, 0, 1), by hand
};

const AspectCase kAspects[] = {
    {"portrait_9_16", 0.5625f, 1.0f},
    {"portrait_3_4_tablet", 0.75f, 1.0f},
    {"landscape_16_9", 16.0f / 9.0f, 1.0f},
    {"square", 1.0f, 1.0f},
    {"halfway_to_the_narrowest", 0.50625f, 0.875f},
    {"portrait_9_18", 0.5f, 1.0f - 0.25f * (0.0625f / 0.1125f)},
    {"portrait_1080_2400", 0.45f, 0.75f},
    {"narrower_than_0_45", 0.3f, 0.75f},
};

TEST(ObjecAutoScaler, FactorFollowsTheScreenAspect) {
  for (const AspectCase& c : kAspects) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ObjecAutoScaler::ScaleForAspect(c.aspect), c.k, 1e-5f);
  }
  EXPECT_EQ(ObjecAutoScaler::ScaleForAspect(0.5625f), 1.0f) << "exactly 1, so nothing is touched";
}

struct ScalerFixture : ::testing::Test {
  World world;
  GameObject* placement = nullptr;
  std::string scaledOn;
  float scaledBy = 0;

  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    placement = GameObject::Create("Panel");
    // The hook is static but captures this fixture, so TearDown has to empty it before the fixture
    // is gone.
    ObjecAutoScaler::showOffsetScaler = [this](GameObject& go, float k) {
      scaledOn = go.name();
      scaledBy = k;
      return true;
    };
  }
  void TearDown() override {
    ObjecAutoScaler::showOffsetScaler = nullptr;
    Screen::NotifySize(1280, 720);
  }
  // An object with a scaler made while the screen has the given size.
  GameObject* MakeOn(int width, int height, Vector3 authoredScale = {1, 1, 1}) {
    // The size has to be set before the object becomes active, since a later change no longer
    // affects it.
    Screen::NotifySize(width, height);
    GameObject* go = GameObject::Create("Scaled");
    go->transform()->SetLocalScale(authoredScale);
    go->SetActive(false);  // fields first, as a template sets them
    go->AddComponent<ObjecAutoScaler>()->script_ObjectPosition = placement;
    go->SetActive(true);
    return go;
  }
};

TEST_F(ScalerFixture, TallPhoneShrinksTheObjectAndItsShowOffset) {
  GameObject* go = MakeOn(1080, 2400);
  const Vector3 s = go->transform()->localScale();
  EXPECT_NEAR(s.x, 0.75f, 1e-5f);
  EXPECT_NEAR(s.y, 0.75f, 1e-5f);
  EXPECT_NEAR(s.z, 0.75f, 1e-5f);
  EXPECT_EQ(scaledOn, "Panel");
  EXPECT_NEAR(scaledBy, 0.75f, 1e-5f);
}

TEST_F(ScalerFixture, WideScreensLeaveTheAuthoredScaleAlone) {
  // 1920 x 1080 lies well above the limit, while 1080 x 1920 is exactly 0.5625. The hook must not
  // be called in either case.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameObject* go = MakeOn(w, h, {2, 2, 1});
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_TRUE(scaledOn.empty());
  }
}

TEST_F(ScalerFixture, ActsOnceWhenMadeNotWhenTheScreenTurnsLater) {
  GameObject* go = MakeOn(1080, 1920);
  // This size would give 0.75 if the scaler looked again during the tick.
  Screen::NotifySize(1080, 2400);
  world.Tick(0.016);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(ScalerFixture, ObjectWithoutPlacementIsStillScaled) {
  // MakeOn still sets the panel, but nobody receives the offset; the object's own scale must
  // change all the same.
  ObjecAutoScaler::showOffsetScaler = nullptr;
  GameObject* go = MakeOn(1080, 2400);
  EXPECT_NEAR(go->transform()->localScale().x, 0.75f, 1e-5f);
}

}  // namespace
