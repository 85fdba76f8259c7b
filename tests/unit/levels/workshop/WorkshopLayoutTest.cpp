// The shipped workshop in the game scene, on every screen shape from a phone held upright to an ultra-wide window,
// in both visits: every button shown (back, next, the visit's tool buttons; on each board its close button and its
// choices) is large enough for a small finger, inside the view, apart from the others and above the bottom strip
// a hand covers, and no hidden button shows; each hand tool of the visit stands inside the view at its shown place; the widest car stands
// inside the view; the room fills the view. The buttons and tools are found by their components, so whatever the
// visits add is covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/ConfigGames.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_Action_Painting.h"
#include "levels/workshop/Workshop_CarPlace.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_PopUp_Button.h"
#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "shell/LevelPrefabController.h"
#include "tests/unit/levels/GameSceneTest.h"
#include "tests/unit/levels/ScreenTargets.h"
#include "toolkit/ButtonGeneral.h"
#include "touch/TouchObject.h"

namespace {

using levels::workshop::Workshop_Action_General;
using levels::workshop::Workshop_Action_Painting;
using levels::workshop::Workshop_CarPlace;
using levels::workshop::Workshop_General;
using levels::workshop::Workshop_PopUp_Button;
using levels::workshop::Workshop_PopUp_Controller;
using levels::workshop::Workshop_Tool_General;
using namespace levels_test;  // the shapes, boxes and reach checks shared with the other levels' shape test
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;
using shell::LEVEL_TYPE;

// The widest car of the catalogue: its body and wheels 1.9 units across at full size, 1.96 with its lights.
constexpr int kWidestCar = 5;

TEST(WorkshopCarPlace, ShrinksOnlyWhenTheCarsReachAndItsMarginDoNotFit) {
  struct Case {
    float viewWidth, want;
  };
  // A car reaching 1.25 from the view's middle (half of 2.1, plus 0.2 off the middle), 0.05 kept each side.
  const Case cases[] = {{3.56f, 1}, {2.6f, 1}, {2.0f, 0.95f / 1.25f}, {0.857f, 0.3785f / 1.25f}, {0, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(Workshop_CarPlace::ScaleForWidth(c.viewWidth, 1.25f, 0.05f), c.want, 1e-5f) << c.viewWidth;
  EXPECT_EQ(Workshop_CarPlace::ScaleForWidth(1, 0, 0.05f), 1) << "a place without a car keeps its size";
}

struct WorkshopLayoutTest : levels_test::GameSceneTest<::testing::TestWithParam<Shape>> {
  void SetUp() override {
    Prepare(GetParam().width, GetParam().height);
    car::ConfigGames::selectedCarID = kWidestCar;
  }

  static Workshop_General* Workshop() { return dynamic_cast<Workshop_General*>(shell::GameMainClass::instance); }
  static Workshop_Action_General* Action() { return Workshop() ? Workshop()->CurAction() : nullptr; }

  // The game scene, then the workshop made as the level after the menu, entered from `from` (the road: the
  // washing visit; anything else: the painting visit), up to the moment its car has arrived and its buttons stand.
  void EnterWorkshop(LEVEL_TYPE from) {
    ASSERT_NE(engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game")), nullptr);
    ASSERT_TRUE(FramesUntil([] { return shell::GameMainClass::instance != nullptr; }, 60));
    shell::LevelPrefabController* levels = shell::LevelPrefabController::instance;
    ASSERT_NE(levels, nullptr);
    levels->CreateLevel(LEVEL_TYPE::Workshop, shell::GameMainClass::instance);
    shell::LevelPrefabController::prevLevelType = from;  // read by the workshop when it starts, a frame later
    ASSERT_TRUE(FramesUntil([] { return Workshop() != nullptr; }, 120)) << "the workshop was never made";
    ASSERT_TRUE(FramesUntil([] { return Settled() && Action() && Action()->CarGeneral() &&
                                        Shown(Workshop()->button_Next.get()); }, 1500))
        << "the car never arrived under a shown next button";
  }

  static bool Shown(const toolkit::ButtonGeneral* b) { return b && b->ButtonState() == OBJECT_STATE::show; }
  // No button of the level is on its way in or out, and the car stands.
  static bool Settled() {
    for (toolkit::ButtonGeneral* b : Workshop()->GetComponentsInChildren<toolkit::ButtonGeneral>()) {
      const OBJECT_STATE s = b->ButtonState();
      if (s == OBJECT_STATE::show_progress || s == OBJECT_STATE::hide_progress) return false;
    }
    car::NCar_General* car = Action() ? Action()->CarGeneral() : nullptr;
    return !(car && car->script_Move && car->script_Move->IsMove());
  }
  bool UntilSettled() { return FramesUntil([] { return Settled(); }, 600); }

  // Every button the level shows now, with the drawn box of the picture that takes its touches; a board's choices
  // may be a little smaller.
  static std::vector<Target> ShownButtons() {
    std::vector<Target> targets;
    for (toolkit::ButtonGeneral* b : Workshop()->GetComponentsInChildren<toolkit::ButtonGeneral>()) {
      if (!Shown(b)) continue;
      const touch::TouchObject* hit = b->script_TouchObject.get();
      engine::Transform* picture = hit && hit->selfSpriteRenderer ? hit->selfSpriteRenderer->transform() : b->transform();
      const bool choice = dynamic_cast<Workshop_PopUp_Button*>(b) != nullptr;
      targets.push_back({b->gameObject()->name(), BoxOf(picture), choice ? 1.0f / 9 : 1.0f / 8});
    }
    return targets;
  }

  // A button that is not shown draws nothing in the view: it waits beyond an edge or at no size.
  static void ExpectHiddenButtonsOutOfSight() {
    const engine::Bounds view = engine::Camera::main()->visibleBounds();
    for (toolkit::ButtonGeneral* b : Workshop()->GetComponentsInChildren<toolkit::ButtonGeneral>()) {
      if (b->ButtonState() != OBJECT_STATE::hide) continue;
      const engine::Bounds box = BoxOf(b->transform());
      EXPECT_TRUE(box.size().x <= 0 || box.size().y <= 0 || Apart(box, view))
          << b->gameObject()->name() << " is hidden but shows " << Text(box) << " in the view "
          << Text(view);
    }
  }

  // The visit's room fills the view: no bar of empty window at any edge.
  static void ExpectRoomCoversTheView() {
    ASSERT_NE(Action()->bgGO, nullptr);
    const engine::Bounds room = BoxOf(Action()->bgGO->transform());
    const engine::Bounds view = engine::Camera::main()->visibleBounds();
    EXPECT_TRUE(room.min().x <= view.min().x && room.min().y <= view.min().y && room.max().x >= view.max().x &&
                room.max().y >= view.max().y)
        << "the room " << Text(room) << " leaves part of the view " << Text(view) << " bare";
  }

  // Each hand tool of the visit (a tool the child drags) brought to its shown place, checked there and sent away.
  void ExpectHandToolsInView() {
    for (Workshop_Tool_General* tool : Action()->GetComponentsInChildren<Workshop_Tool_General>()) {
      if (!tool->script_TouchObject || !tool->script_ObjectAnimation) continue;
      SCOPED_TRACE(tool->gameObject()->name());
      tool->Show();
      ASSERT_TRUE(FramesUntil([&] { return tool->script_ObjectAnimation->ObjectState() == OBJECT_STATE::show; }, 300))
          << "never reached its shown place";
      ExpectInView(tool->gameObject()->name() + " at its shown place", BoxOf(tool->transform()));
      tool->Hide();
      ASSERT_TRUE(FramesUntil([&] { return tool->script_ObjectAnimation->ObjectState() == OBJECT_STATE::hide; }, 300));
    }
  }

  // Each machine that rolls over the car (a tool that takes no touches) shrinks with the car's place on narrow
  // screens, so it stands over the car as it does on wide ones, and its shown place is inside the view at its sides and top.
  void ExpectMachinesSizedToTheCar() {
    engine::Transform* place = Action()->carContainerTransform;
    ASSERT_NE(place, nullptr);
    for (Workshop_Tool_General* tool : Action()->GetComponentsInChildren<Workshop_Tool_General>()) {
      if (tool->script_TouchObject || !tool->script_ObjectAnimation) continue;
      SCOPED_TRACE(tool->gameObject()->name());
      EXPECT_NEAR(tool->transform()->lossyScale().x, place->lossyScale().x, 1e-4f);
      tool->Show();
      ASSERT_TRUE(FramesUntil([&] { return tool->script_ObjectAnimation->ObjectState() == OBJECT_STATE::show; }, 300))
          << "never reached its shown place";
      // Its feet may stand below the view's bottom edge, on the floor that runs on under it.
      const engine::Bounds box = BoxOf(tool->transform()), view = engine::Camera::main()->visibleBounds();
      EXPECT_TRUE(box.min().x >= view.min().x - 1e-3f && box.max().x <= view.max().x + 1e-3f &&
                  box.max().y <= view.max().y + 1e-3f)
          << Text(box) << " leaves the view " << Text(view) << " at a side or the top";
    }
  }
};

TEST_P(WorkshopLayoutTest, WashingVisitButtonsToolsAndCarAreWithinReach) {
  EnterWorkshop(LEVEL_TYPE::Introduction);
  ASSERT_EQ(Workshop()->CurActionType(), Workshop_General::ACTION_TYPE::washing);
  const std::vector<Target> buttons = ShownButtons();
  EXPECT_GE(buttons.size(), 2u) << "at least back and next";
  ExpectReachable(buttons);
  ExpectHiddenButtonsOutOfSight();
  ExpectInView("the car", CarBox(Action()->CarGeneral()));
  ExpectRoomCoversTheView();
  ExpectHandToolsInView();
  ExpectMachinesSizedToTheCar();
}

TEST_P(WorkshopLayoutTest, PaintingVisitButtonsBoardsToolsAndCarAreWithinReach) {
  EnterWorkshop(LEVEL_TYPE::Workshop);
  ASSERT_EQ(Workshop()->CurActionType(), Workshop_General::ACTION_TYPE::painting);
  {
    SCOPED_TRACE("painting");
    ExpectReachable(ShownButtons());
    ExpectHiddenButtonsOutOfSight();
    ExpectInView("the car", CarBox(Action()->CarGeneral()));
    ExpectRoomCoversTheView();
  }
  // Each of the visit's buttons opens its board; the board's choices, its close button and whatever else stays
  // shown must be reachable together, and the close button brings the visit's buttons back.
  auto* painting = dynamic_cast<Workshop_Action_Painting*>(Action());
  Workshop_PopUp_Controller* board = painting ? painting->script_PopUpController.get() : nullptr;
  if (board) {
    for (toolkit::ButtonGeneral* opener : painting->Buttons()) {
      SCOPED_TRACE(opener->gameObject()->name() + "'s board");
      opener->OnClick_Complete();
      ASSERT_TRUE(FramesUntil([&] { return Settled() && Shown(board->button_Close.get()); }, 600))
          << "the board never opened";
      ExpectReachable(ShownButtons());
      ExpectHiddenButtonsOutOfSight();
      board->button_Close->OnClick_Complete();
      ASSERT_TRUE(FramesUntil([&] { return Settled() && Shown(opener); }, 600)) << "the buttons never came back";
    }
  }
  ExpectHandToolsInView();
  ExpectMachinesSizedToTheCar();
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorkshopLayoutTest, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
