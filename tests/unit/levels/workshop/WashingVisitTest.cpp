// The washing visit on the shipped game scene and workshop template, entered from the road with a dirty car:
// each hand tool works only over the parts it washes, the buttons choose one tool at a time, letting go silences
// a tool and stops its particles, and the next button brings the automatic wash, after which the happy car drives
// out to the right and the workshop loads again for painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/DrawClient.h"
#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_TextureGroup.h"
#include "car/NCar_Texture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_Action_Washing.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"
#include "levels/workshop/Workshop_Tool_Sprayer.h"
#include "tests/unit/levels/GameSceneTest.h"
#include "toolkit/AudioController.h"
#include "toolkit/ButtonGeneral.h"

namespace {

using levels::workshop::Workshop_Action_Washing;
using levels::workshop::Workshop_General;
using levels::workshop::Workshop_Tool_AutoWashing;
using levels::workshop::Workshop_Tool_General;
using levels::workshop::Workshop_Tool_Sprayer;
using shell::LEVEL_TYPE;
using DRAW_TOOL = car::NC_Draw::TOOL_TYPE;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

// Notes what the car painter is told: the tools chosen and the switch to the automatic wash.
class PainterNotes final : public car::DrawClientDummy {
 public:
  std::vector<int> tools;
  int autoWashModes = 0;
  void SetTool(int tool) override { tools.push_back(tool); }
  void SetAutoWashingMode(const std::string&) override { ++autoWashModes; }
};

struct WashingVisit : levels_test::GameSceneTest<> {
  PainterNotes* painter = nullptr;
  Workshop_General* level = nullptr;
  Workshop_Action_Washing* washing = nullptr;
  engine::Ref<car::NCar_General> car;
  std::function<void()> everyFrame;  // watches each frame of the waits

  void SetUp() override {
    GameSceneTest::SetUp();
    auto owned = std::make_unique<PainterNotes>();
    painter = owned.get();
    car::DrawPlatform::SetClient(std::move(owned));
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    car::DrawPlatform::SetClient(nullptr);
  }

  // The game scene's workshop, entered from the road: the washing visit, until the dirty car stands in the room
  // with its tool buttons shown.
  void Start() {
    ASSERT_NE(engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game")), nullptr);
    shell::LevelPrefabController* levels = shell::LevelPrefabController::instance;
    ASSERT_NE(levels, nullptr);
    levels->startFrom = levels->levelType = LEVEL_TYPE::Workshop;
    shell::LevelPrefabController::prevLevelType = LEVEL_TYPE::Introduction;
    ASSERT_TRUE(FramesUntil(
        [this] {
          level = Level();
          washing = level ? dynamic_cast<Workshop_Action_Washing*>(level->script_Washing.get()) : nullptr;
          return washing && washing->CarGeneral();
        },
        60))
        << "the workshop's washing visit never came";
    ASSERT_EQ(level->CurActionType(), Workshop_General::ACTION_TYPE::washing);
    car = washing->CarGeneral();
    ASSERT_NE(car, nullptr);
    car->script_Draw->SetDrawAlpha(1);  // as the road leaves it
    ASSERT_TRUE(FramesUntil([this] { return Watch() && CarStands() && AllButtonsShown(); }, 600))
        << "the car never arrived";
    ASSERT_TRUE(car->script_Draw && car->script_Draw->script_Draw);
    car::NC_Draw* draw = car->script_Draw->script_Draw;
    ASSERT_TRUE(draw->body && draw->body->Source());
    ASSERT_FALSE(draw->list_Whells.empty());
    ASSERT_TRUE(draw->list_Whells.front() && draw->list_Whells.front()->Source());
  }

  bool Watch() const {
    if (everyFrame) everyFrame();
    return true;
  }
  static Workshop_General* Level() { return dynamic_cast<Workshop_General*>(shell::GameMainClass::instance); }
  bool CarStands() const { return !car->script_Move->IsMove(); }
  std::vector<toolkit::ButtonGeneral*> Buttons() const {
    return {washing->button_Wisp.get(), washing->button_Sprayer.get(), washing->button_Brush.get()};
  }
  std::vector<Workshop_Tool_General*> Tools() const {
    return {washing->script_Wisp.get(), washing->script_Sprayer.get(), washing->script_Brush.get()};
  }
  bool AllButtonsShown() const {
    for (toolkit::ButtonGeneral* b : Buttons())
      if (b->ButtonState() != OBJECT_STATE::show) return false;
    return true;
  }
  static OBJECT_STATE State(Workshop_Tool_General* tool) { return tool->script_ObjectAnimation->ObjectState(); }
  // Clicks a tool's button and waits until its tool has slid in.
  void Choose(toolkit::ButtonGeneral* button, Workshop_Tool_General* tool) {
    button->OnClick_Complete();
    ASSERT_TRUE(FramesUntil([tool] { return State(tool) == OBJECT_STATE::show; }, 120)) << "the tool never came";
  }
  // Puts the tool so that its working point (not its handle) is on `point`.
  static void TipAt(Workshop_Tool_General* tool, engine::Vector3 point) {
    engine::Transform* t = tool->transform();
    const engine::Vector3 offset = tool->usingPoint->position() - t->position();
    t->SetPosition({point.x - offset.x, point.y - offset.y, t->position().z});
  }
  // A point of a part's picture, `up` of the way from its bottom to its top, in the middle across.
  static engine::Vector3 PointOf(car::NCar_TextureGroup* group, float up) {
    const engine::Bounds b = group->Source()->GetComponent<engine::SpriteRenderer>()->bounds();
    return {b.center.x, b.min().y + up * b.size().y, 0};
  }
  engine::Vector3 BodyPoint() const { return PointOf(car->script_Draw->script_Draw->body, 0.5f); }
  // Low on the tyre, where no part of the body hangs over the wheel.
  engine::Vector3 WheelPoint() const { return PointOf(car->script_Draw->script_Draw->list_Whells.front(), 0.2f); }
  std::string CarState() const {
    return car->script_Animation->carAnimator->GetCurrentAnimatorStateInfo(0).name;
  }
};

enum class Place { body, wheel, sky };
struct OverCase {
  const char* name;
  int tool;  // in Tools() order: wisp, sprayer, brush
  Place place;
  bool working;
};
const OverCase kOver[] = {
    {"wisp_on_the_body", 0, Place::body, true},     {"wisp_on_a_wheel", 0, Place::wheel, false},
    {"wisp_in_the_air", 0, Place::sky, false},      {"sprayer_on_the_body", 1, Place::body, true},
    {"sprayer_on_a_wheel", 1, Place::wheel, true},  {"sprayer_in_the_air", 1, Place::sky, false},
    {"brush_on_a_wheel", 2, Place::wheel, true},    {"brush_on_the_body", 2, Place::body, false},
};

class WashingToolOverCar : public WashingVisit, public ::testing::WithParamInterface<OverCase> {};

TEST_P(WashingToolOverCar, WorksOnlyWhileItsWorkingPointIsOverAPartItWashes) {
  const OverCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  Workshop_Tool_General* tool = Tools()[c.tool];
  Choose(Buttons()[c.tool], tool);
  const engine::Vector3 body = BodyPoint(), wheel = WheelPoint();
  const engine::Vector3 point = c.place == Place::body    ? body
                                : c.place == Place::wheel ? wheel
                                                          : body + engine::Vector3{0, 1.2f, 0};  // above the roof
  TipAt(tool, point);
  tool->SetToolWork(true, false);
  EXPECT_EQ(tool->IsWorking(), c.working);
  tool->SetToolWork(false, true);
}

INSTANTIATE_TEST_SUITE_P(Parts, WashingToolOverCar, ::testing::ValuesIn(kOver),
                         [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

TEST_F(WashingVisit, EachButtonBringsOnlyItsToolAndTheShownOneResendsTheDrawingTool) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (Workshop_Tool_General* tool : Tools()) EXPECT_EQ(State(tool), OBJECT_STATE::hide) << "a tool came by itself";
  struct Step {
    int button;
    DRAW_TOOL sent;
  };
  const Step steps[] = {{0, DRAW_TOOL::WASHING_WISP_TOOL},
                        {1, DRAW_TOOL::WASHING_SPRAYER_TOOL},
                        {1, DRAW_TOOL::WASHING_SPRAYER_TOOL},  // the shown one again
                        {2, DRAW_TOOL::WASHING_BRUSH_TOOL},
                        {0, DRAW_TOOL::WASHING_WISP_TOOL}};
  std::vector<int> sent;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.button));
    Choose(Buttons()[s.button], Tools()[s.button]);
    sent.push_back(static_cast<int>(s.sent));
    EXPECT_EQ(painter->tools, sent);
    Frames(60);
    for (int i = 0; i < 3; ++i) {
      const bool chosen = i == s.button;
      EXPECT_EQ(State(Tools()[i]), chosen ? OBJECT_STATE::show : OBJECT_STATE::hide) << "tool " << i;
      EXPECT_EQ(Buttons()[i]->script_Animation->script_IdleAnimation->isAnimation, chosen)
          << "only the chosen tool's button breathes: button " << i;
    }
  }
}

TEST_F(WashingVisit, APressedButtonHopsAndGoesBackToItsIdleBob) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::Animator* animator = washing->button_Brush->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  engine::Transform* picture = washing->button_Brush->transform()->Find("Idle/Container");
  ASSERT_NE(picture, nullptr);
  washing->button_Brush->OnClick_Complete();
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Happy");
  Frames(10);
  EXPECT_GT(picture->localPosition().y, 0.03f) << "the hop lifts the picture";
  Frames(60);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(WashingVisit, LiftingTheFingerSilencesEveryToolAndStopsItsParticles) {
  ASSERT_NO_FATAL_FAILURE(Start());
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  ASSERT_NE(audio, nullptr);
  const engine::Vector3 places[] = {BodyPoint(), BodyPoint(), WheelPoint()};
  for (int i = 0; i < 3; ++i) {
    Workshop_Tool_General* tool = Tools()[i];
    SCOPED_TRACE(tool->gameObject()->name());
    Choose(Buttons()[i], tool);
    TipAt(tool, places[i]);
    tool->OnTouch_Down(tool->script_TouchObject.get(), {});
    tool->OnTouch_DownMove_Update(tool->script_TouchObject.get(), {});
    Frames(2);
    ASSERT_TRUE(tool->IsWorking());
    EXPECT_TRUE(tool->toolParticleSystem->emissionEnabled);
    EXPECT_TRUE(audio->IsSoundPlay(tool->soundType));
    auto* sprayer = dynamic_cast<Workshop_Tool_Sprayer*>(tool);
    if (sprayer) {
      EXPECT_TRUE(sprayer->IsJetOn()) << "the water jet shows while it sprays";
    }
    tool->OnTouch_UpUniversal(tool->script_TouchObject.get(), {});
    EXPECT_FALSE(tool->toolParticleSystem->emissionEnabled) << "the particles stop on the lift";
    if (sprayer) {
      EXPECT_FALSE(sprayer->IsJetOn());
    }
    Frames(18);  // 0.3 s: fading out
    EXPECT_TRUE(audio->IsSoundPlay(tool->soundType)) << "the sound fades out instead of cutting off";
    Frames(18);  // 0.6 s: gone
    EXPECT_FALSE(audio->IsSoundPlay(tool->soundType));
  }
}

// The car's moods through the visit as a child sees them, with no tool chosen (next at once), and the automatic
// wash running from 0 to 1 before the car leaves to the right and the workshop loads again for painting.
TEST_F(WashingVisit, NextAtOnceRunsTheAutomaticWashAndTheHappyCarDrivesOutToPaint) {
  std::vector<std::string> moods;
  everyFrame = [&] {
    if (!car || !car->script_Animation || !car->script_Animation->carAnimator) return;
    const std::string m = CarState();
    if (!m.empty() && (moods.empty() || moods.back() != m)) moods.push_back(m);
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  Workshop_Tool_AutoWashing* wash = washing->script_AutoWashing.get();
  ASSERT_NE(wash, nullptr);
  EXPECT_FLOAT_EQ(wash->washingTime, 5) << "the wash runs for five seconds";
  std::vector<float> progress;
  auto forward = wash->OnAutoWashing_Processing;
  wash->OnAutoWashing_Processing = [&progress, forward](float t) {
    progress.push_back(t);
    if (forward) forward(t);
  };

  level->OnButtonNext_Click();
  for (toolkit::ButtonGeneral* b : Buttons())
    EXPECT_TRUE(b->ButtonState() == OBJECT_STATE::hide || b->ButtonState() == OBJECT_STATE::hide_progress);
  EXPECT_TRUE(painter->tools.empty()) << "no tool was chosen";
  const float carX = car->transform()->position().x;
  ASSERT_TRUE(FramesUntil([&] { return Watch() && car->script_Move->IsMove(); }, 60 * 12))
      << "the car never drove off";
  EXPECT_EQ(wash->script_ObjectAnimation->ObjectState(), OBJECT_STATE::hide) << "the car leaves once the wash has";
  for (Workshop_Tool_General* tool : Tools()) EXPECT_EQ(State(tool), OBJECT_STATE::hide);
  EXPECT_EQ(painter->autoWashModes, 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_NEAR(progress.front(), 1.0f / 60 / wash->washingTime, 1e-3f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NEAR(progress.size(), 60 * wash->washingTime, 2) << "once a frame for the washing time";
  bool leftRight = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        Watch();
        if (car && car->transform()->position().x > carX + 0.5f) leftRight = true;
        return Level() != level;
      },
      60 * 5))
      << "the workshop did not load again";
  EXPECT_TRUE(leftRight) << "the car drives out to the right";
  // From the car's first mood, before it drives in.
  EXPECT_EQ(moods,
            (std::vector<std::string>{"idle_x", "move_Sad", "idle_Sad", "idle_Doing", "idle_Happy", "move_Smile"}));

  everyFrame = nullptr;
  ASSERT_TRUE(FramesUntil([] { return Level() != nullptr; }, 60));
  Frames(5);
  EXPECT_EQ(Level()->CurActionType(), Workshop_General::ACTION_TYPE::painting);
}

}  // namespace
