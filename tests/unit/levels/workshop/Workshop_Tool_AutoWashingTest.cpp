// The automatic wash reports its progress once a frame from its arrival until its running time is up, ending on
// 1 (or, with no running time, on the 0 of its only frame), turns its brushes and sprays only while it runs, and
// tells its owner when it has arrived, starts to leave and has left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"
#include "toolkit/SpriteAnimator.h"

namespace {

using levels::workshop::Workshop_Tool_AutoWashing;
using ANIMATION_STATE = toolkit::SpriteAnimator::ANIMATION_STATE;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

constexpr double kFrame = 0.05;

struct AutoWash : workshop_test::WorkshopScene {
  Workshop_Tool_AutoWashing* machine = nullptr;
  toolkit::SpriteAnimator* brush = nullptr;
  std::vector<std::string> events;
  std::vector<float> progress;

  // A machine whose shown and hidden places are the same: it arrives and leaves on the next frame, so only its
  // running time is measured.
  void MakeMachine(float washingTime) {
    engine::GameObject* go = engine::GameObject::Create("AutoWash");
    machine = go->AddComponent<Workshop_Tool_AutoWashing>();
    machine->washingTime = washingTime;
    machine->toolType = car::TOOL_TYPE::auto_wash;
    machine->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    auto* place = go->AddComponent<toolkit::ObjectPosition>();
    place->useCameraType = toolkit::ObjectPosition::CAMERA_TYPE::main;
    place->startVisibleType = toolkit::ObjectPosition::VISIBLE_TYPE::hide;
    machine->script_ObjectAnimation->script_ObjectPosition = place;
    engine::GameObject* b = engine::GameObject::Create("Brush", go->transform());
    auto* sr = b->AddComponent<engine::SpriteRenderer>();
    sr->SetEnabled(false);
    brush = b->AddComponent<toolkit::SpriteAnimator>();
    const uint8_t white[4] = {255, 255, 255, 255};
    engine::SpritePtr frame = engine::Sprite::Create(engine::Texture::FromPixels(1, 1, white, 4, "frame"), {0.5f, 0.5f}, 100);
    brush->list_SpriteAnimatorStruct.push_back({"Turn", toolkit::SpriteAnimatorStruct::LOOP_TYPE::loop, 10, {frame, frame}});
    machine->list_spriteAnimator.push_back(brush);
    machine->OnAutoWashingAnimation_ShowComplete = [this] { events.push_back("arrived"); };
    machine->OnAutoWashingAnimation_HideStart = [this] { events.push_back("leaving"); };
    machine->OnAutoWashingAnimation_HideComplete = [this] { events.push_back("left"); };
    machine->OnAutoWashing_Processing = [this](float t) {
      progress.push_back(t);
      events.push_back("progress");
    };
    machine->Init(car);
  }
  // Shows the machine and runs frames until it has arrived.
  void Arrive() {
    machine->Show();
    for (int i = 0; i < 10 && events.empty(); ++i) Tick(1);
    ASSERT_EQ(events.size(), 2u) << "it arrives and reports its first progress in one frame";
    EXPECT_EQ(events[0], "arrived");
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
};

struct TimeCase {
  const char* name;
  float washingTime;
  std::vector<float> expected;  // worked out by hand from frames of 0.05 s
};
const TimeCase kTimes[] = {
    {"no running time", 0, {0}},
    {"four frames", 0.2f, {0.25f, 0.5f, 0.75f, 1}},
    // 0.05 s frames do not divide 0.12 s: the third frame passes the end and still reports exactly 1.
    {"a time between frames", 0.12f, {0.05f / 0.12f, 0.1f / 0.12f, 1}},
};

class AutoWashTime : public AutoWash, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AutoWashTime, ReportsOncePerFrameAndEndsOnTheFrameAfterItsTimeIsUp) {
  const TimeCase& c = GetParam();
  MakeMachine(c.washingTime);
  Arrive();
  Tick(static_cast<int>(c.expected.size()) - 1);
  ASSERT_EQ(progress.size(), c.expected.size());
  for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], c.expected[i], 1e-4) << "frame " << i;
  EXPECT_TRUE(machine->IsRunning()) << "the end comes at the start of the next frame";
  EXPECT_EQ(machine->script_ObjectAnimation->ObjectState(), OBJECT_STATE::show);
  Tick(1);
  EXPECT_EQ(progress.size(), c.expected.size()) << "nothing is reported once the time is up";
  EXPECT_FALSE(machine->IsRunning());
  EXPECT_NE(std::find(events.begin(), events.end(), "leaving"), events.end()) << "it leaves on that frame";
  Tick(2);
  EXPECT_EQ(machine->script_ObjectAnimation->ObjectState(), OBJECT_STATE::hide);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2], "leaving");
  EXPECT_EQ(events.back(), "left");
  Tick(5);
  EXPECT_EQ(progress.size(), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Times, AutoWashTime, ::testing::ValuesIn(kTimes),
                         [](const ::testing::TestParamInfo<TimeCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(AutoWash, ItsBrushesTurnAndShowOnlyWhileItRuns) {
  MakeMachine(0.1f);
  auto* renderer = brush->GetComponent<engine::SpriteRenderer>();
  EXPECT_FALSE(renderer->enabled());
  Arrive();
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(brush->AnimationState(), ANIMATION_STATE::play);
  Tick(3);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(brush->AnimationState(), ANIMATION_STATE::stop);
}

TEST_F(AutoWash, IsNeverRegisteredForTouchesNorShakes) {
  MakeMachine(0.1f);
  machine->script_TouchObject = machine->gameObject()->AddComponent<touch::TouchObject>();
  machine->anim = machine->gameObject()->AddComponent<engine::Animation>();
  Arrive();
  touches->WaitListOperations();
  const std::vector<touch::TouchObject*> watched = touches->GetWatchTouchObjects();
  EXPECT_EQ(std::find(watched.begin(), watched.end(), machine->script_TouchObject.get()), watched.end());
  EXPECT_FALSE(machine->IsShakeTimerRunning());
}

}  // namespace
