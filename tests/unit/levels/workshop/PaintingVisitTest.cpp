// The painting visit on the shipped template: nothing to paint until the dryer has gone, a fresh colour on
// every visit, each button's tool and board, tyres that change at once, the board under a child's fast taps,
// and next ending the visit wherever the tools are, the car driving off right to the road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "tests/unit/levels/workshop/PaintingTestSupport.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"

namespace {

using levels::workshop::BOARD_TYPE;
using levels::workshop::Workshop_Tool_General;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;
using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;
using IDLE_SIDE = toolkit::ButtonGeneral_IdleAnimation::IDLE_SIDE;
using DRAW_TOOL = car::NC_Draw::TOOL_TYPE;

bool Shows(const toolkit::ButtonGeneral* b) {
  const OBJECT_STATE s = b->ButtonState();
  return s == OBJECT_STATE::show || s == OBJECT_STATE::show_progress;
}
bool Shows(const Workshop_Tool_General* t) {
  const OBJECT_STATE s = t->script_ObjectAnimation->ObjectState();
  return s == OBJECT_STATE::show || s == OBJECT_STATE::show_progress;
}
// A button breathes (centre idle side) or rests (none): resting heads back to its own scale and stops there.
bool Breathes(const toolkit::ButtonGeneral* b) {
  return b->script_Animation->script_IdleAnimation->idleSideTo != IDLE_SIDE::center;
}

struct PaintingVisit : workshop_test::PaintingScene {
  std::vector<toolkit::ButtonGeneral*> Buttons() const { return painting->Buttons(); }
  std::vector<Workshop_Tool_General*> Tools() const {
    return {painting->script_PaintBrush.get(), painting->script_Sticker.get(), painting->script_Decoration.get()};
  }
  static void Click(toolkit::ButtonGeneral* b) { b->OnButtonsGeneral_Click(b); }
};

TEST_F(PaintingVisit, NoPaintingButtonAndNoNextUntilTheDryerHasGone) {
  car->script_Draw->paintColorID = 7;
  Enter();
  bool dryerCame = false;
  int frames = 0;
  for (; frames < 400 && !painting->IsPainting(); ++frames) {
    for (toolkit::ButtonGeneral* b : Buttons()) ASSERT_FALSE(Shows(b)) << "a painting button before the car is dry";
    ASSERT_FALSE(Shows(level->button_Next.get())) << "next before the car is dry";
    dryerCame = dryerCame || painting->script_AutoDrayer->IsRunning();
    world.Tick(0.05);
  }
  ASSERT_TRUE(painting->IsPainting()) << "the dryer never left";
  EXPECT_TRUE(dryerCame);
  EXPECT_GT(frames * 0.05f, 5.0f) << "the dryer runs its five seconds";
  EXPECT_GT(painter->waterLines, 50) << "the dryer's line did not sweep the car";
  Settle();
  for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_EQ(b->ButtonState(), OBJECT_STATE::show);
  EXPECT_EQ(level->button_Next->ButtonState(), OBJECT_STATE::show);
  EXPECT_EQ(painter->paintingModes, 1);
  EXPECT_EQ(car->script_Draw->paintColorID, 0) << "the colour of an earlier visit stayed";
  ASSERT_FALSE(painter->colours.empty());
  EXPECT_FLOAT_EQ(painter->colours.back().r, workshop_test::TestPalette()[0].r);
  EXPECT_EQ(car->script_Animation->currentTrigger(), TRIGGER_TYPE::idle_Happy) << "the dry car is happy";
  for (Workshop_Tool_General* t : Tools()) EXPECT_FALSE(Shows(t)) << t->gameObject()->name();
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// The chosen tool's button breathes, the board of its kind opens over the hidden buttons and the painter gets
// its tool; the wheels and decor buttons keep the marks the paint brush left.
struct ButtonCase {
  const char* name;
  int button;  // paint brush, stickers, wheels, decor
  bool brushBreathes, sticksBreathe;
  int shownTool;  // -1: none
  std::vector<int> hiddenTools;
  BOARD_TYPE board;
  int drawingTool;  // the last tool the painter heard; -1: the paint brush's, sent before
};
const ButtonCase kButtons[] = {
    {"paint_brush", 0, true, false, 0, {1, 2}, BOARD_TYPE::paint, static_cast<int>(DRAW_TOOL::PAINTING_BRUSH_TOOL)},
    {"stickers", 1, false, true, 1, {0, 2}, BOARD_TYPE::stickers, static_cast<int>(DRAW_TOOL::PAINTING_STICKER_TOOL)},
    {"wheels", 2, true, false, 0, {1, 2}, BOARD_TYPE::whell, -1},
    {"decor", 3, true, false, -1, {0, 1, 2}, BOARD_TYPE::decor, -1},
};

class PaintingButton : public PaintingVisit, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PaintingButton, MarksOpensItsBoardAndChoosesItsTool) {
  const ButtonCase& c = GetParam();
  Enter();
  ASSERT_TRUE(DryUp());
  Settle();
  levels::workshop::Workshop_PopUp_Controller* board = painting->script_PopUpController.get();
  // First the paint brush, closed again: the wheels and decor rows leave what it did.
  Click(painting->button_PaintBrush.get());
  Settle();
  board->Hide();
  Settle();
  ASSERT_TRUE(Shows(painting->script_PaintBrush.get()));
  painter->tools.clear();

  Click(Buttons()[static_cast<size_t>(c.button)]);
  EXPECT_EQ(Breathes(painting->button_PaintBrush.get()), c.brushBreathes);
  EXPECT_EQ(Breathes(painting->button_PaintStick.get()), c.sticksBreathe);
  ASSERT_TRUE(board->IsOpen());
  EXPECT_EQ(board->boardType, c.board);
  for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_FALSE(Shows(b)) << "the buttons stay over the open board";
  if (c.drawingTool >= 0) {
    ASSERT_FALSE(painter->tools.empty());
    EXPECT_EQ(painter->tools.back(), c.drawingTool);
  } else {
    EXPECT_TRUE(painter->tools.empty()) << "the painter's tool changed";
  }
  Settle();
  if (c.shownTool >= 0) {
    EXPECT_TRUE(Shows(Tools()[static_cast<size_t>(c.shownTool)]));
  }
  for (int i : c.hiddenTools) {
    const Workshop_Tool_General* t = Tools()[static_cast<size_t>(i)];
    EXPECT_FALSE(Shows(t)) << t->gameObject()->name();
  }
  board->Hide();
  Settle();
  for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_EQ(b->ButtonState(), OBJECT_STATE::show) << "closing brings them back";
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Row, PaintingButton, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(PaintingVisit, ATyreChoiceChangesTheTyresAtOnceAndTheCarWonders) {
  Enter();
  ASSERT_TRUE(DryUp());
  Settle();
  Click(painting->button_Whell.get());
  Settle();
  auto* choice = root->transform()->Find("UI/Board/whell_2")->gameObject()->GetComponent<toolkit::ButtonGeneral>();
  ASSERT_NE(choice, nullptr);
  Click(choice);
  EXPECT_EQ(wheel->tireSR->sprite, car->script_Draw->list_Tires[2]) << "the tyre waits for something";
  EXPECT_EQ(car->script_Animation->currentTrigger(), TRIGGER_TYPE::Wonder);
  EXPECT_FALSE(painting->script_PopUpController->IsOpen());
  Settle();
  for (Workshop_Tool_General* t : Tools()) EXPECT_FALSE(Shows(t)) << t->gameObject()->name();
  for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_EQ(b->ButtonState(), OBJECT_STATE::show);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// Real fingers on the template's own buttons, faster than the board moves.
TEST_F(PaintingVisit, TheBoardTakesOneChoiceUnderFastTaps) {
  struct Step {
    const char* target;  // a path under the level, or "" for a pause that lets everything settle
    int frames;          // frames after the tap
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int colour;      // the car's paint colour after it all
    int heldToy;     // the decoration tool's toy, -1 none
    bool brushShown;
  };
  const Case cases[] = {
      {"the paint button twice, two colours at once",
       {{"Painting/Buttons/Paint", 2}, {"Painting/Buttons/Paint", 40}, {"UI/Board/paint_3", 1}, {"UI/Board/paint_5", 1},
        {"UI/Board/Close", 60}},
       3, -1, true},
      {"close, then close again and a colour while it goes",
       {{"Painting/Buttons/Paint", 40}, {"UI/Board/Close", 1}, {"UI/Board/Close", 1}, {"UI/Board/paint_4", 60}},
       0, -1, true},
      {"a toy, then another toy and a button while the board closes",
       {{"Painting/Buttons/Decor", 40}, {"UI/Board/decor_4", 1}, {"UI/Board/decor_7", 1}, {"Painting/Buttons/Paint", 90}},
       0, 4, false},
  };
  int finger = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter();
    ASSERT_TRUE(DryUp());
    Settle();
    for (const Step& s : c.steps) {
      TapAt(At(s.target), finger++);
      for (int i = 0; i < s.frames; ++i) world.Tick(1.0 / 60);
    }
    Settle();
    EXPECT_EQ(car->script_Draw->paintColorID, c.colour);
    const car::NC_DecorItem* held = painting->script_Decoration->selectDecoration.get();
    EXPECT_EQ(held ? held->itemId : -1, c.heldToy);
    EXPECT_EQ(Shows(painting->script_PaintBrush.get()), c.brushShown);
    EXPECT_FALSE(painting->script_PopUpController->IsOpen());
    EXPECT_FALSE(touches->CheckLockWatchObject(touch::TOUCH_OBJECT_TAG::def)) << "empty space stayed locked";
    for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_EQ(b->ButtonState(), OBJECT_STATE::show);
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    car->transform()->SetParent(nullptr, true);  // the next case's visit takes the same car
    engine::DestroyImmediate(root);
    world.Tick(0.05);
  }
}

// Next while the paint brush is held over the body or gliding home: the tools go, the car drives off to the
// right and the level then loads the road.
struct NextCase {
  const char* name;
  bool released;
};
const NextCase kNext[] = {{"brush_held", false}, {"brush_gliding_home", true}};

class NextWhilePainting : public PaintingVisit, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextWhilePainting, TheToolsGoAndTheCarDrivesOffRightToTheRoad) {
  Enter();
  ASSERT_TRUE(DryUp());
  Settle();
  Click(painting->button_PaintBrush.get());
  Settle();
  painting->script_PopUpController->Hide();
  Seconds(1);
  Workshop_Tool_General* brush = painting->script_PaintBrush.get();
  const engine::Vector3 body = car->transform()->position() + engine::Vector3{0, 0.5f, 0};
  Press(engine::PointerEvent::Kind::Down, 0, body);
  world.Tick(0.05);
  Press(engine::PointerEvent::Kind::Move, 0, body + engine::Vector3{0.2f, 0, 0});
  world.Tick(0.05);
  ASSERT_TRUE(brush->IsWorking()) << "the brush is not over the body";
  if (GetParam().released) {
    Press(engine::PointerEvent::Kind::Up, 0, body + engine::Vector3{0.2f, 0, 0});
    world.Tick(0.05);
    ASSERT_TRUE(brush->IsReturning());
  }
  const float carX = car->transform()->position().x;
  level->OnButtonNext_Click();
  EXPECT_FALSE(brush->IsWorking());
  EXPECT_FALSE(brush->IsReturning());
  Seconds(1);
  for (Workshop_Tool_General* t : Tools()) EXPECT_EQ(t->script_ObjectAnimation->ObjectState(), OBJECT_STATE::hide);
  for (toolkit::ButtonGeneral* b : Buttons()) EXPECT_EQ(b->ButtonState(), OBJECT_STATE::hide);
  EXPECT_GT(car->transform()->position().x, carX + 0.5f) << "the car does not drive off to the right";
  Seconds(5);
  EXPECT_EQ(level->levelToLoad, shell::LEVEL_TYPE::Introduction);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Tool, NextWhilePainting, ::testing::ValuesIn(kNext),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

}  // namespace
