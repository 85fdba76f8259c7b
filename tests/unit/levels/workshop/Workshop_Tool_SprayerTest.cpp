// The sprayer's water jet shows only while it sprays: it outlasts a slip of the nozzle off the car by half a
// second while the finger stays down, so a brief excursion does not flicker, and stops the moment the finger lifts.
#include <gtest/gtest.h>

#include <string>

#include "levels/workshop/Workshop_Tool_Sprayer.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/SpriteAnimator.h"

namespace {

using levels::workshop::Workshop_Tool_Sprayer;
using ANIMATION_STATE = toolkit::SpriteAnimator::ANIMATION_STATE;

constexpr double kFrame = 0.05;
constexpr engine::Vector3 kOverBody{0.5f, 0.5f, -1};
constexpr engine::Vector3 kOffCar{0.5f, 1.6f, -1};

struct SprayerScene : workshop_test::WorkshopScene {
  Workshop_Tool_Sprayer* sprayer = nullptr;
  toolkit::SpriteAnimator* jet = nullptr;

  SprayerScene() {
    engine::GameObject* go = engine::GameObject::Create("Sprayer");
    sprayer = go->AddComponent<Workshop_Tool_Sprayer>();
    sprayer->toolType = car::TOOL_TYPE::sprayer;
    sprayer->script_TouchObject = go->AddComponent<touch::TouchObject>();
    sprayer->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    engine::GameObject* j = engine::GameObject::Create("Jet", go->transform());
    j->AddComponent<engine::SpriteRenderer>();
    jet = j->AddComponent<toolkit::SpriteAnimator>();
    const uint8_t blue[4] = {80, 160, 255, 255};
    engine::SpritePtr frame = engine::Sprite::Create(engine::Texture::FromPixels(1, 1, blue, 4, "jet"), {0, 0.5f}, 100);
    jet->list_SpriteAnimatorStruct.push_back({"Spray", toolkit::SpriteAnimatorStruct::LOOP_TYPE::loop, 10, {frame, frame}});
    sprayer->spriteAnimator = jet;
    sprayer->Init(car);
  }
  bool JetOn() const { return jet->gameObject()->activeSelf() && jet->AnimationState() == ANIMATION_STATE::play; }
  // One frame of a finger dragging the sprayer with its nozzle at `where`.
  void DragFrame(engine::Vector3 where) {
    sprayer->transform()->SetPosition(where);
    sprayer->OnTouch_DownMove_Update(sprayer->script_TouchObject.get(), {});
    world.Tick(kFrame);
  }
  void Drag(engine::Vector3 where, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) DragFrame(where);
  }
  void Lift() { sprayer->OnTouch_UpUniversal(sprayer->script_TouchObject.get(), {}); }
};

TEST_F(SprayerScene, TheJetWaitsSwitchedOffAndSpraysOverTheCar) {
  EXPECT_FALSE(jet->gameObject()->activeSelf());
  Drag(kOffCar, 0.2);
  EXPECT_FALSE(jet->gameObject()->activeSelf()) << "nothing sprays off the car";
  DragFrame(kOverBody);
  EXPECT_TRUE(JetOn());
}

struct ExcursionCase {
  const char* name;
  double offSeconds;
  bool onAtTheEnd;  // still spraying when the excursion ends
};
const ExcursionCase kExcursions[] = {
    {"brief", 0.3, true},
    {"just_under_the_delay", 0.45, true},
    {"longer_than_the_delay", 0.7, false},
};

class SprayerExcursion : public SprayerScene, public ::testing::WithParamInterface<ExcursionCase> {};

TEST_P(SprayerExcursion, OffTheCarUnderAFingerTheJetSpraysOnForHalfASecond) {
  const ExcursionCase& c = GetParam();
  Drag(kOverBody, 0.2);
  ASSERT_TRUE(JetOn());
  bool everOff = false;
  for (int i = 0, n = static_cast<int>(c.offSeconds / kFrame + 0.5); i < n; ++i) {
    DragFrame(kOffCar);
    everOff = everOff || !JetOn();
  }
  EXPECT_EQ(JetOn(), c.onAtTheEnd);
  EXPECT_EQ(everOff, !c.onAtTheEnd);
  // Back over the car it sprays on, every frame: the stop of a brief excursion does not cut it later.
  bool offOverTheCar = false;
  for (int i = 0; i < 16; ++i) {
    DragFrame(kOverBody);
    offOverTheCar = offOverTheCar || !JetOn();
  }
  EXPECT_FALSE(offOverTheCar);
  EXPECT_FALSE(sprayer->IsJetStopPending());
}

INSTANTIATE_TEST_SUITE_P(Excursions, SprayerExcursion, ::testing::ValuesIn(kExcursions),
                         [](const ::testing::TestParamInfo<ExcursionCase>& info) { return std::string(info.param.name); });

TEST_F(SprayerScene, LiftingTheFingerStopsTheJetAtOnceWhereverTheNozzleIs) {
  struct Case {
    const char* name;
    engine::Vector3 lastPlace;
  };
  const Case cases[] = {{"over the car", kOverBody}, {"just off the car, its stop pending", kOffCar}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(kOverBody, 0.2);
    DragFrame(c.lastPlace);
    ASSERT_TRUE(JetOn());
    Lift();
    EXPECT_FALSE(jet->gameObject()->activeSelf());
    EXPECT_EQ(jet->AnimationState(), ANIMATION_STATE::stop);
    EXPECT_FALSE(sprayer->IsJetStopPending());
    Seconds(0.1f);
  }
}

}  // namespace
