// The choice board under a child's fast taps: one choice counts, taps on a closing board choose nothing, and
// empty-space touches stay locked until the dimming has fully gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"

namespace {

using levels::workshop::BOARD_TYPE;
using levels::workshop::Workshop_PopUp_Button;
using levels::workshop::Workshop_PopUp_Controller;
using levels::workshop::Workshop_PopUp_Fade;

// Puts a button and its animation on one new object. B is the plain button for closing and the
// choice button for the tools, so both get the same wiring.
template <class B>
B* MakeButton(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  B* button = go->AddComponent<B>();
  // Without a place the show and the hide complete at once.
  button->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
  return button;
}

// Builds the board around the scene's car with a close button, two buttons that keep their default
// board type (tools 3 and 5) and one sticker button (tool 7). The distinct numbers let a test tell
// from the car's colour which tap counted.
struct Board : workshop_test::WorkshopScene {
  Workshop_PopUp_Controller* board = nullptr;
  engine::SpriteRenderer* dimming = nullptr;
  toolkit::ButtonGeneral* close = nullptr;
  Workshop_PopUp_Button *red = nullptr, *blue = nullptr, *star = nullptr;
  // Counts the starts of closing, so a second tap that began another close would show as 2.
  int hideStarts = 0;

  Board() {
    engine::GameObject* go = engine::GameObject::Create("Board");
    board = go->AddComponent<Workshop_PopUp_Controller>();
    auto* fade = engine::GameObject::Create("Fade")->AddComponent<Workshop_PopUp_Fade>();
    dimming = fade->gameObject()->AddComponent<engine::SpriteRenderer>();
    dimming->color.a = 0;
    fade->fadeSpriteRenderer = dimming;
    board->script_Fade = fade;
    close = MakeButton<toolkit::ButtonGeneral>("Close");
    board->button_Close = close;
    red = MakeButton<Workshop_PopUp_Button>("Red");
    red->toolID = 3;
    blue = MakeButton<Workshop_PopUp_Button>("Blue");
    blue->toolID = 5;
    star = MakeButton<Workshop_PopUp_Button>("Star");
    star->boardType = BOARD_TYPE::stickers;
    star->toolID = 7;
    board->list_Buttons = {red, blue, star};
    board->carGeneral = car;
    board->OnPopUp_HideStart = [this] { ++hideStarts; };
    board->Init();
  }
  bool Locked() const { return touches->CheckLockWatchObject(touch::TOUCH_OBJECT_TAG::def); }
  // Calls the button's touch handler directly, past the touch controller, so a tap that must not
  // count has to be refused by the button or the board.
  static void Tap(toolkit::ButtonGeneral* b) { b->OnTouch_Up(b->script_TouchObject.get(), {}); }
};

TEST_F(Board, FastTapsMakeOneChoiceAndTheLockLastsUntilTheDimmingHasGone) {
  struct Case {
    const char* name;
    std::vector<toolkit::ButtonGeneral*> taps;
    int wantColour;
  };
  // Red carries 3 and closes the board, so the three later taps change nothing. Star belongs to
  // the stickers board while the paint board is open, so it neither chooses nor closes; blue then
  // gives 5 and red comes too late.
  const Case cases[] = {
      {"a colour, then the other colour and close at once", {red, blue, close, red}, 3},
      {"close, then a colour", {close, red, blue}, 0},
      {"a button of another board, then a colour", {star, blue, red}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one board and car, so the last colour is cleared; a final 0 then means that
    // no choice was made.
    car->script_Draw->paintColorID = 0;
    hideStarts = 0;
    board->Show(BOARD_TYPE::paint);
    EXPECT_TRUE(board->IsOpen());
    EXPECT_TRUE(Locked());
    Seconds(1.0f);
    ASSERT_NEAR(dimming->color.a, 0.35f, 1e-5f);
    for (toolkit::ButtonGeneral* b : c.taps) Tap(b);
    EXPECT_EQ(car->script_Draw->paintColorID, c.wantColour);
    EXPECT_FALSE(board->IsOpen());
    EXPECT_EQ(hideStarts, 1);
    // The dimming takes about 0.47 s to go; empty space stays locked until it has.
    Seconds(0.3f);
    // After 0.3 s the alpha is still about 0.35 - 0.75 * 0.3 = 0.125.
    EXPECT_TRUE(Locked()) << "unlocked while the dimming still shows";
    Seconds(1.0f);
    EXPECT_FALSE(Locked());
    EXPECT_FLOAT_EQ(dimming->color.a, 0);
  }
}

TEST_F(Board, ReopenedWhileClosingItStaysLockedAndChoosesAgain) {
  board->Show(BOARD_TYPE::paint);
  Seconds(1.0f);
  EXPECT_NEAR(dimming->color.a, 0.35f, 1e-5f);
  Tap(close);
  Seconds(0.2f);
  // Closing for 0.2 s has brought the alpha down to about 0.2. The old fade-out would have ended
  // some 0.27 s later, well inside the 1.5 s wait, so an unlock left over from it would be caught.
  board->Show(BOARD_TYPE::stickers);
  Seconds(1.5f);
  EXPECT_TRUE(Locked()) << "the cancelled fade-out still unlocked the empty space";
  EXPECT_NEAR(dimming->color.a, 0.35f, 1e-5f);
  Tap(star);
  EXPECT_FALSE(board->IsOpen());
  Seconds(1.0f);
  EXPECT_FALSE(Locked());
}

TEST(WorkshopDimming, AlphaRunsAtItsSpeedAndStopsAtTheTarget) {
  struct Case {
    float start, target, elapsed, alpha;
  };
  // Speed 0.75 a second: 0 to 0.35 lasts 0.4667 s.
  const Case cases[] = {{0, 0.35f, 0, 0},        {0, 0.35f, 0.2f, 0.15f}, {0, 0.35f, 1, 0.35f},
                        {0.35f, 0, 0.2f, 0.2f},  {0.2f, 0.2f, 0, 0.2f},   {0.35f, 0, 5, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(Workshop_PopUp_Fade::AlphaAt(c.start, c.target, 0.75f, c.elapsed), c.alpha, 1e-5f)
        << c.start << " to " << c.target << " after " << c.elapsed;
}

}  // namespace
