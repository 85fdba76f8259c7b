// A popup drops in from above over a darkening picture while the sounds fade down, and leaves downwards when one
// of its buttons is tapped; what each kind of button does with the sound; quick repeated taps hide it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "tests/unit/toolkit/AudioTestWorld.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/PopUp_Button.h"
#include "toolkit/PopUp_General.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"
#include "view/UsefulFeatures.h"

using namespace toolkittest;
using toolkit::PopUp_Button;
using toolkit::PopUp_General;
using toolkit::SOUND_TYPE;
using Lines = std::vector<std::string>;

namespace {

// Drives a popup through real frames and pointer events and checks its window position, picture
// alpha, sound volume and the order of its hooks. The fixture builds a 4 x 2 view, a touch
// controller, audio and a popup whose hooks write to a log, which Heard reads and empties. A test
// adds its buttons, calls Init on the popup, then Show, waits for the move to settle and taps.
// Static state, such as the camera size and the popup-shown flag, is put back after each test.
constexpr float kTol = 1e-4f;

// Records each hook as a word, so a test can compare the whole order at once. The hooks use log
// without a check, so it must be set before Init.
class LoggedPopUp final : public PopUp_General {
 public:
  Lines* log = nullptr;

 protected:
  void Init_Virtual() override { log->push_back("init"); }
  void OnShowStart_Virtual() override { log->push_back("show-start"); }
  void OnShowComplete_Virtual() override { log->push_back("show-complete"); }
  void OnHideStart_Virtual() override { log->push_back("hide-start"); }
  void OnHideComplete_Virtual() override { log->push_back("hide-complete"); }
  void OnGameResume() override { log->push_back("resume"); }
};

class PopUpTest : public audiotest::AudioWorld {
 protected:
  void SetUp() override {
    AudioWorld::SetUp();
    camera_ = MakeMainCamera(800, 400);  // visible world 4 x 2
    // cameraSize is static and shared with other tests, so the old value is kept for TearDown.
    savedCameraSize_ = shell::UsefulFeatures::cameraSize;
    shell::UsefulFeatures::cameraSize = {4, 2};
    controller_ = engine::GameObject::Create("Touch")->AddComponent<touch::TouchController>();
    controller_->Init();
    MakeController();

    // The popup: a darkening picture and a 1 x 1 window (its measured box) that stands off-centre, with one
    // 0.4 x 0.4 button in its middle.
    engine::GameObject* root = engine::GameObject::Create("PopUp");
    popup_ = root->AddComponent<LoggedPopUp>();
    popup_->log = &log_;
    fade_ = engine::GameObject::Create("Fade", root->transform())->AddComponent<engine::SpriteRenderer>();
    fade_->sprite = Picture({4, 2});
    popup_->fadeSpriteRenderer = fade_;
    shell::objectSizeGetter* window = MeasuredObject("Window", {0.3f, 0, 0}, {1, 1});
    window->transform()->SetParent(root->transform());
    window_ = window->transform();
    popup_->popupContainerTransform = window_;
    popup_->script_objectSizeGetter = window;
  }
  void TearDown() override {
    shell::UsefulFeatures::cameraSize = savedCameraSize_;
    // Also static: a test that ends with the popup still showing would otherwise pass that state
    // on to the next.
    PopUp_General::isPopUpShow = false;
    AudioWorld::TearDown();
  }

  // Builds a button in the middle of the window and puts it in the popup's list. The tests call
  // this before the popup's Init, which takes over the click subscriber of the listed buttons.
  PopUp_Button* AddButton(PopUp_Button::BUTTON_TYPE type) {
    engine::GameObject* go = engine::GameObject::Create("Button", window_);
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* picture = go->AddComponent<engine::SpriteRenderer>();
    picture->sprite = Picture({0.4f, 0.4f});
    auto* touchObject = go->AddComponent<touch::TouchObject>();
    touchObject->touchRegType = touch::TouchObject::TOUCH_REGESTRATION_TYPE::spriteRenderer;
    touchObject->selfSpriteRenderer = picture;
    touchObject->objectEventReceiver = go;
    auto* button = go->AddComponent<PopUp_Button>();
    button->script_TouchObject = touchObject;
    button->buttonType = type;
    button->Init();
    controller_->AddObject(touchObject);  // as its show animation would on completing
    controller_->WaitListOperations();
    popup_->list_PopUpButtons.push_back(button);
    return button;
  }

  // Presses and releases in two separate frames, so a tap also moves any running animation on by
  // two frames. The point is in world units and is converted because pointer events carry screen
  // positions.
  void Tap(Vector2 world = {0, 0}) {
    engine::Input::system().QueuePointer({engine::PointerEvent::Kind::Down, 0, camera_->WorldToScreenPoint(world).xy()});
    Frames(1);
    engine::Input::system().QueuePointer({engine::PointerEvent::Kind::Up, 0, camera_->WorldToScreenPoint(world).xy()});
    Frames(1);
  }
  // Frames until the window stops moving; how many it took.
  int FramesUntilSettled(int limit = 200) {
    // A frame runs before the first check, so the result is at least 1. A move that outlasts the
    // limit gives -1, which fails the callers' check for a count above 0.
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (!popup_->IsRoutineRunning("MoveRoutine")) return n;
    }
    return -1;
  }
  float Y() const { return window_->position().y; }
  float Alpha() const { return fade_->color.a; }
  // Swaps in an empty log, so the next comparison covers only what happened since this call.
  Lines Heard() { return std::exchange(log_, {}); }
  toolkit::PlaySoundClass* Music() { return audio->PlaySoundLoop(SOUND_TYPE::beep, 0.0f); }

  engine::Camera* camera_ = nullptr;
  touch::TouchController* controller_ = nullptr;
  LoggedPopUp* popup_ = nullptr;
  engine::SpriteRenderer* fade_ = nullptr;
  engine::Transform* window_ = nullptr;
  engine::Vector2 savedCameraSize_;
  Lines log_;
};

TEST_F(PopUpTest, InitLeavesItHiddenBelowTheViewAndTransparent) {
  popup_->Init();
  EXPECT_EQ(Heard(), Lines{"init"});
  EXPECT_FALSE(popup_->gameObject()->activeSelf());
  EXPECT_NEAR(Alpha(), 0, kTol);
  // The window is 1 high, so its centre stands at -2 - 0.5 = -2.5.
  EXPECT_NEAR(Y(), -2.5f, kTol) << "top edge a view's height (2) below the centre";
  EXPECT_NEAR(window_->position().x, 0.3f, kTol) << "only y is placed";
}

TEST_F(PopUpTest, ShowDropsTheWindowFromAboveOvershootsAndCompletesTheFrameAfterArriving) {
  // Frames of 1/8 s and a move of 1/2 s: times that add up exactly.
  constexpr float kStep = 0.125f;
  const float savedMoveTime = PopUp_General::move_time;
  // move_time is static, so it is put back at the end of the test. It must be set before Show,
  // which already makes the first step of the move.
  PopUp_General::move_time = 0.5f;
  popup_->Init();
  Heard();
  world.Tick(kStep);  // Show() is called during a frame, whose time the first step counts
  popup_->Show();
  EXPECT_TRUE(PopUp_General::isPopUpShow);
  EXPECT_EQ(Heard(), Lines{"show-start"});
  EXPECT_NEAR(window_->position().x, 0, kTol) << "the first step moves the window to x 0";
  // One step of 0.125 s out of 0.5 s is a quarter of the way, so the alpha is 0.2 of its final
  // 0.8.
  EXPECT_NEAR(Alpha(), 0.8f * 0.25f, kTol);
  EXPECT_LT(Y(), 2.5f) << "on its way down from y 2.5, its bottom edge at the top of the view";

  float lowest = Y();
  for (int frame = 2; frame <= 4; ++frame) {
    world.Tick(kStep);
    // The overshoot exists only between the start and the arrival at y 0, so the lowest point has
    // to be tracked frame by frame.
    lowest = std::min(lowest, Y());
    EXPECT_NEAR(Alpha(), 0.8f * std::min(frame * kStep / 0.5f, 1.0f), kTol) << "frame " << frame;
  }
  EXPECT_NEAR(Y(), 0, kTol) << "at its place in the frame in which the move time has passed";
  EXPECT_LT(lowest, -0.01f) << "the back-out ease overshoots below its target";
  EXPECT_TRUE(Heard().empty()) << "no completion in the frame of arrival";
  world.Tick(kStep);
  EXPECT_EQ(Heard(), Lines{"show-complete"});
  EXPECT_NEAR(Y(), 0, kTol);
  PopUp_General::move_time = savedMoveTime;
}

// One kind of button and whether the music should be audible again once the popup has gone.
struct ButtonCase {
  const char* name;
  PopUp_Button::BUTTON_TYPE type;
  bool soundsComeBack;
};

class PopUpButtons : public PopUpTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(PopUpButtons, TapHidesDownwardsAndBringsTheSoundBackOnlyWhenTheLevelStays) {
  const ButtonCase& c = GetParam();
  PopUp_Button* button = AddButton(c.type);
  popup_->Init();
  toolkit::PlaySoundClass* music = Music();
  ASSERT_NE(music, nullptr);
  Frames(2);
  ASSERT_NEAR(music->GetVolume(), 1, kTol);
  popup_->Show();
  ASSERT_GT(FramesUntilSettled(), 0);
  EXPECT_NEAR(music->GetVolume(), 0, kTol) << "every sound fades down while the popup shows";
  // Drops the init and show entries, so that the next check sees only what the tap caused.
  Heard();

  Tap();
  EXPECT_EQ(popup_->buttonTap, button);
  EXPECT_EQ(Heard(), Lines{"hide-start"});
  ASSERT_GT(FramesUntilSettled(), 0);
  // The resume hook comes after hide-complete, once the window has finished its move downwards.
  EXPECT_EQ(Heard(), (Lines{"hide-complete", "resume"}));
  EXPECT_FALSE(popup_->gameObject()->activeSelf());
  EXPECT_FALSE(PopUp_General::isPopUpShow);
  EXPECT_NEAR(Alpha(), 0, kTol);
  EXPECT_NEAR(Y(), -2.5f, kTol);
  Frames(3);
  EXPECT_NEAR(music->GetVolume(), c.soundsComeBack ? 1.0f : 0.0f, 1e-3f);
}

// Menu and resume leave the music at 0 after hiding, while the other four kinds bring it back to
// 1.
const ButtonCase kButtons[] = {
    {"close", PopUp_Button::BUTTON_TYPE::close, true},   {"menu", PopUp_Button::BUTTON_TYPE::menu, false},
    {"resume", PopUp_Button::BUTTON_TYPE::resume, false}, {"next", PopUp_Button::BUTTON_TYPE::next, true},
    {"restart", PopUp_Button::BUTTON_TYPE::restart, true}, {"shop", PopUp_Button::BUTTON_TYPE::shop, true},
};
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PopUpButtons, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, QuickRepeatedTapsHideItOnceAndTapsDuringTheDropInAreIgnored) {
  // Clicking on the touch itself, so a tap lands even on a moving button.
  AddButton(PopUp_Button::BUTTON_TYPE::close)->clickType = toolkit::ButtonGeneral::CLICK_TYPE::down;
  popup_->Init();
  popup_->Show();
  Frames(20);
  // The popup has set x to 0 in its first step, so only the height must be read from the moving
  // window.
  Tap({0, Y()});  // on the button while the window is still dropping in
  ASSERT_GT(FramesUntilSettled(), 0);
  EXPECT_EQ(Heard(), (Lines{"init", "show-start", "show-complete"}));
  EXPECT_TRUE(popup_->gameObject()->activeSelf());
  // The full 0.8 shows that the early tap did not start a hide.
  EXPECT_NEAR(Alpha(), 0.8f, kTol);

  // Four taps take eight frames. The first starts the hide, and the rest arrive while it is under
  // way.
  for (int i = 0; i < 4; ++i) Tap();
  ASSERT_GT(FramesUntilSettled(), 0);
  // Extra frames give a second hide-complete, if one were pending, time to reach the log.
  Frames(5);
  EXPECT_EQ(Heard(), (Lines{"hide-start", "hide-complete", "resume"}));
  EXPECT_FALSE(popup_->gameObject()->activeSelf());
  EXPECT_FALSE(PopUp_General::isPopUpShow);
  EXPECT_NEAR(Alpha(), 0, kTol);

  // Shown again it works as the first time.
  popup_->Show();
  ASSERT_GT(FramesUntilSettled(), 0);
  Tap();
  ASSERT_GT(FramesUntilSettled(), 0);
  EXPECT_EQ(Heard(), (Lines{"show-start", "show-complete", "hide-start", "hide-complete", "resume"}));
}

TEST_F(PopUpTest, InitReplacesTheButtonsEarlierClickSubscriber) {
  PopUp_Button* button = AddButton(PopUp_Button::BUTTON_TYPE::close);
  bool earlier = false;
  // Set after the button's own Init but before the popup's, so it is the popup's Init that must
  // displace it.
  button->OnButtonsGeneral_Click = [&](toolkit::ButtonGeneral*) { earlier = true; };
  popup_->Init();
  popup_->Show();
  ASSERT_GT(FramesUntilSettled(), 0);
  Tap();
  EXPECT_FALSE(earlier);
  EXPECT_EQ(popup_->buttonTap, button);
}

}  // namespace
