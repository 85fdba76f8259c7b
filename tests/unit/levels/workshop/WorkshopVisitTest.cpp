// The workshop's two visits: which action runs is chosen by the level it was entered from, and the next button
// ends the action only once the car stands still, once, even while a tool is held or gliding home.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "car/NCar_Whell.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "shell/LevelPrefabController.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"

namespace {

using levels::workshop::Workshop_Action_General;
using levels::workshop::Workshop_General;
using levels::workshop::Workshop_Tool_General;
using shell::LEVEL_TYPE;
using ACTION_TYPE = Workshop_General::ACTION_TYPE;

// An action that, as the real ones do, hides its tools and drives the car out when it ends.
class TestAction final : public Workshop_Action_General {
 public:
  // Counted rather than flagged, so that ending an action twice can be told from ending it once.
  int shows = 0, hides = 0;
  // The world points of the touches the level passes on; the override only records them and moves
  // no tool.
  std::vector<engine::Vector3> toolMoves;
  // Stays null except in the test that puts a tool in the child's hand.
  Workshop_Tool_General* tool = nullptr;
  void SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>&) override { toolMoves.push_back(pos); }
  // The base still runs after the count, so the car really drives in and the tests can wait for it
  // to stand.
  void CarShow(float delay) override {
    ++shows;
    Workshop_Action_General::CarShow(delay);
  }
  // Unlike `CarShow`, this replaces the base entirely: the tool is sent away first, then the car
  // is driven out, if there is one with a mover.
  void CarHide() override {
    ++hides;
    if (tool) tool->Hide();
    if (CarGeneral() && CarGeneral()->script_Move) CarGeneral()->script_Move->Hide(+1, 4, 0);
  }
};

// The level is made by `Enter` and not by the constructor, so a test can still change the car,
// such as its wheel, before the drive in begins.
struct Workshop : workshop_test::WorkshopScene {
  Workshop_General* level = nullptr;
  TestAction *washing = nullptr, *painting = nullptr;
  toolkit::ButtonGeneral *next = nullptr, *back = nullptr;
  // The previous level is a static shared by the whole test program; it is read here, before a
  // test changes it, and put back by the destructor.
  LEVEL_TYPE savedPrev = shell::LevelPrefabController::prevLevelType;

  ~Workshop() override { shell::LevelPrefabController::prevLevelType = savedPrev; }

  static toolkit::ButtonGeneral* MakeButton(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* b = go->AddComponent<toolkit::ButtonGeneral>();
    b->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    return b;
  }
  // Both actions get the same car, so the parent it ends up under tells which one took it. No car
  // container is set, and the car then sits directly under the action.
  TestAction* MakeAction(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* a = go->AddComponent<TestAction>();
    a->bgGO = engine::GameObject::Create("Background", go->transform());
    a->carGeneral = car;
    return a;
  }
  // The level entered from `from`, through its first frame.
  void Enter(LEVEL_TYPE from) {
    // Must be set before the first frame, in which the starting level reads it to choose the
    // visit.
    shell::LevelPrefabController::prevLevelType = from;
    engine::GameObject* go = engine::GameObject::Create("Workshop");
    // Kept inactive while the actions and buttons are wired, so the level does not come alive with
    // empty fields.
    go->SetActive(false);
    level = go->AddComponent<Workshop_General>();
    washing = MakeAction("Washing");
    painting = MakeAction("Painting");
    level->script_Washing = washing;
    level->script_Painting = painting;
    next = MakeButton("Next");
    back = MakeButton("Back");
    level->button_Next = next;
    level->button_Back = back;
    go->SetActive(true);
    world.Tick(0.05);
  }
  // Calls the button's release handler directly; no pointer is queued, so locks in the touch
  // controller play no part.
  static void Tap(toolkit::ButtonGeneral* b) { b->OnTouch_Up(b->script_TouchObject.get(), {}); }
};

struct VisitCase {
  const char* name;
  LEVEL_TYPE from;
  ACTION_TYPE action;
  LEVEL_TYPE next;
};
// Only the road leads to washing. One round goes Introduction, washing, Workshop again, painting,
// Introduction; the menu and None take the painting branch like any other level.
const VisitCase kVisits[] = {
    {"from_the_road", LEVEL_TYPE::Introduction, ACTION_TYPE::washing, LEVEL_TYPE::Workshop},
    {"from_its_washing_visit", LEVEL_TYPE::Workshop, ACTION_TYPE::painting, LEVEL_TYPE::Introduction},
    {"from_the_menu", LEVEL_TYPE::Menu, ACTION_TYPE::painting, LEVEL_TYPE::Introduction},
    {"first_level_of_the_run", LEVEL_TYPE::None, ACTION_TYPE::painting, LEVEL_TYPE::Introduction},
};

// The fixture is already a gtest test, so only the parameter interface is added; `TestWithParam`
// would bring in a second test base.
class WorkshopVisit : public Workshop, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(WorkshopVisit, TheEnteringLevelChoosesTheActionItsBackgroundAndWhereCompletionLeads) {
  const VisitCase& c = GetParam();
  Enter(c.from);
  const bool washes = c.action == ACTION_TYPE::washing;
  EXPECT_EQ(level->CurActionType(), c.action);
  EXPECT_EQ(level->nextLevel, c.next);
  EXPECT_EQ(washing->bgGO->activeSelf(), washes);
  EXPECT_EQ(painting->bgGO->activeSelf(), !washes);
  // One for the chosen action and zero for the other: a level that started both, or one twice,
  // fails here.
  EXPECT_EQ(washing->shows, washes ? 1 : 0);
  EXPECT_EQ(painting->shows, washes ? 0 : 1);
  EXPECT_EQ(car->transform()->parent(), (washes ? washing : painting)->transform()) << "the car sits in the action";
  EXPECT_TRUE(car->script_Move->IsMove()) << "the car drives in";
}

INSTANTIATE_TEST_SUITE_P(EnteredFrom, WorkshopVisit, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitCase>& info) { return std::string(info.param.name); });

TEST_F(Workshop, NextIsIgnoredWhileTheCarDrivesInThenEndsTheActionOnce) {
  Enter(LEVEL_TYPE::Introduction);
  ASSERT_TRUE(car->script_Move->IsMove());
  Tap(next);
  EXPECT_EQ(washing->hides, 0) << "next acted while the car was still driving in";
  EXPECT_EQ(next->ButtonState(), toolkit::ObjectAnimation::OBJECT_STATE::show);
  // 80 ticks of 0.05 seconds, enough for the drive in to finish, which the next line confirms.
  Seconds(4);
  ASSERT_FALSE(car->script_Move->IsMove());
  Tap(next);
  level->OnButtonNext_Click();  // a second tap that reached the level before the button went
  EXPECT_EQ(washing->hides, 1);
  // No frame has run since the tap, so these buttons must be fully hidden at once, not merely on
  // their way.
  EXPECT_EQ(next->ButtonState(), toolkit::ObjectAnimation::OBJECT_STATE::hide);
  EXPECT_EQ(back->ButtonState(), toolkit::ObjectAnimation::OBJECT_STATE::hide);
  Seconds(3);
  EXPECT_EQ(level->levelToLoad, LEVEL_TYPE::Workshop) << "the car drove out and the washing visit loads the next";
}

// The painter lays a wheel's dirt upright under the wheel; a wheel that stopped at a slant would be scrubbed
// beside the brush. Wherever the drive in leaves them, the wheels roll on to upright once the car stands.
class WheelsOnArrival : public Workshop, public ::testing::WithParamInterface<float> {};

TEST_P(WheelsOnArrival, RollOnToUprightOnceTheCarStands) {
  engine::Transform* wheel = car->transform()->Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  // The scene's wheel is only a picture; it must be listed with the mover before `Enter`, or the
  // drive in would not turn it.
  car->script_Move->list_Whell.push_back(wheel->gameObject()->AddComponent<car::NCar_Whell>());
  wheel->SetLocalEulerAngles({0, 0, GetParam()});
  Enter(LEVEL_TYPE::Introduction);
  Seconds(4);
  ASSERT_FALSE(car->script_Move->IsMove());
  const float z = wheel->localEulerAngles().z;
  // Subtracting the nearest whole turn leaves the signed slant: 359.98 gives -0.02 and passes,
  // while 180 gives -180 and fails.
  EXPECT_NEAR(z - 360.0f * std::round(z / 360.0f), 0, 0.05f) << "the wheel stands at " << z;
}

INSTANTIATE_TEST_SUITE_P(StartAngle, WheelsOnArrival, ::testing::Values(0.0f, 30.0f, 137.0f, 180.0f, 290.0f, -200.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Test names may not hold a minus sign, so -200 becomes minus_200; the
                           // cast loses nothing, as the angles are whole degrees.
                           const int a = static_cast<int>(info.param);
                           return (a < 0 ? "minus_" : "") + std::to_string(a < 0 ? -a : a);
                         });

TEST_F(Workshop, ATouchOnEmptySpaceMovesTheToolsOnlyWhileNothingLocksIt) {
  struct Case {
    const char* name;
    bool locked;  // the choice board is open or its dimming still fading out
  };
  Enter(LEVEL_TYPE::Workshop);
  Seconds(4);
  int finger = 0;
  for (const Case& c : {Case{"free", false}, Case{"board open", true}}) {
    SCOPED_TRACE(c.name);
    painting->toolMoves.clear();
    // The lock is set before the finger lands, and the free case runs first, so its single move
    // proves the touch does reach the action when nothing holds it back.
    touches->LockWatchObject(touch::TOUCH_OBJECT_TAG::def, c.locked);
    // With 360 pixels to the unit, this point lies 180 pixels across and 288 up or down from the
    // screen's middle; the level has to turn it back into the same world point.
    Finger(engine::PointerEvent::Kind::Down, finger, {0.5f, 0.8f, 0});
    Seconds(0.1f);
    Finger(engine::PointerEvent::Kind::Up, finger, {0.5f, 0.8f, 0});
    Seconds(0.1f);
    ++finger;
    if (c.locked) {
      EXPECT_TRUE(painting->toolMoves.empty());
    } else {
      // Pressing, holding for two ticks and lifting must give one move in all; the assertion also
      // guards the reads of the first entry.
      ASSERT_EQ(painting->toolMoves.size(), 1u);
      EXPECT_NEAR(painting->toolMoves[0].x, 0.5f, 1e-3f);
      EXPECT_NEAR(painting->toolMoves[0].y, 0.8f, 1e-3f);
    }
    EXPECT_TRUE(washing->toolMoves.empty()) << "the washing action heard a touch of the painting visit";
  }
}

struct ToolCase {
  const char* name;
  bool released;  // let go just before next: the tool is on its way home
};
const ToolCase kToolCases[] = {{"held", false}, {"gliding_home", true}};

class NextWithTool : public Workshop, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(NextWithTool, StopsTheToolAndHidesItWhereverItWas) {
  Enter(LEVEL_TYPE::Introduction);
  engine::GameObject* go = engine::GameObject::Create("Brush");
  auto* tool = go->AddComponent<Workshop_Tool_General>();
  tool->toolType = car::TOOL_TYPE::wash_brush;
  tool->script_TouchObject = go->AddComponent<touch::TouchObject>();
  tool->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
  auto* place = go->AddComponent<toolkit::ObjectPosition>();
  tool->script_ObjectAnimation->script_ObjectPosition = place;
  // The two places lie about 3.8 units apart, so this speed keeps the glides short beside the
  // waits below.
  tool->script_ObjectAnimation->showStruct.speedValue = 100;
  tool->script_ObjectAnimation->hideStruct.speedValue = 100;
  tool->Init(car);
  place->showPos = {1.5f, 0.5f, 0};
  place->hidePos = {3, -3, 0};
  // From here the action's `CarHide` also hides this tool, which is how the next button reaches
  // it.
  washing->tool = tool;
  Seconds(4);
  ASSERT_FALSE(car->script_Move->IsMove());
  tool->Show();
  Seconds(0.2f);
  // On the car's wheel.
  go->transform()->SetPosition(car->transform()->position() + engine::Vector3{-0.5f, -0.2f, 0});
  tool->OnTouch_Down(tool->script_TouchObject.get(), {});
  tool->OnTouch_DownMove_Update(tool->script_TouchObject.get(), {});
  // Without this the later check that the tool has stopped could pass for a tool that never began.
  ASSERT_TRUE(tool->IsWorking());
  if (GetParam().released) tool->OnTouch_UpUniversal(tool->script_TouchObject.get(), {});
  Tap(next);
  EXPECT_EQ(washing->hides, 1);
  EXPECT_FALSE(tool->IsWorking());
  // Checked before another frame runs: a glide home left going would compete with the hiding and
  // pull the tool back to its shown place.
  EXPECT_FALSE(tool->IsReturning());
  Seconds(1);
  // The hidden place, well away from both the shown place at 1.5, 0.5 and the wheel, so a tool
  // left at either fails.
  EXPECT_NEAR(go->transform()->position().x, 3, 1e-4f);
  EXPECT_NEAR(go->transform()->position().y, -3, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tool, NextWithTool, ::testing::ValuesIn(kToolCases),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
