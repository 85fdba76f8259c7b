// Buttons under a finger: the press swells the button, a release over it clicks (with its sound) as it
// settles, a release beside it does not; click-on-touch buttons pulse; a button is touchable only while
// shown; hidden, locked and switched-off buttons give no click; the idle breathing and its timing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "tests/unit/toolkit/AudioTestWorld.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

using namespace toolkittest;
using toolkit::ButtonGeneral;
using toolkit::ButtonGeneral_Animation;
using toolkit::ButtonGeneral_IdleAnimation;
using toolkit::ObjectAnimation;
using toolkit::ObjectPosition;
using toolkit::SOUND_TYPE;
using Side = ButtonGeneral_IdleAnimation::IDLE_SIDE;
using Lines = std::vector<std::string>;

namespace {

constexpr float kTol = 1e-3f;

// Notes its hooks, so their order against the callbacks shows.
class LoggedButton final : public ButtonGeneral {
 public:
  // Points at the fixture's list, which the callbacks write to as well, so one sequence shows
  // hooks and callbacks in their true order. It must be set before Init, since the show hook can
  // already run there.
  Lines* log = nullptr;

 protected:
  void OnClick_Complete_Virtual() override { log->push_back("click-hook"); }
  void OnObjectAnimation_ShowComplete_Virtual() override { log->push_back("show-hook"); }
  void OnObjectAnimation_HideComplete_Virtual() override { log->push_back("hide-hook"); }
  void OnTouch_Down_Virtual() override { log->push_back("down-hook"); }
  void OnTouch_UpUniversal_Virtual() override { log->push_back("release-hook"); }
};

// The pointers other than the button and the container stay null when the matching option was off.
struct Parts {
  LoggedButton* button;
  ButtonGeneral_Animation* press = nullptr;
  ButtonGeneral_IdleAnimation* idle = nullptr;
  ObjectAnimation* showHide = nullptr;
  engine::Transform* container = nullptr;
};

// By default a button has the press animation, clicks on release and has no show animation. The
// last point matters: such a button is not registered for touches by its own Init.
struct Options {
  bool press = true;
  bool idle = false;
  bool showHide = false;
  ButtonGeneral::CLICK_TYPE clickType = ButtonGeneral::CLICK_TYPE::up;
};

class ButtonTest : public audiotest::AudioWorld {
 protected:
  void SetUp() override {
    AudioWorld::SetUp();
    // The view is 4 x 2 world units. The button reaches 0.25 from the centre, so the point (1.5,
    // 0.8) used below is on the screen but well beside it.
    camera_ = MakeMainCamera(800, 400);  // 200 pixels a world unit
    controller_ = engine::GameObject::Create("Touch")->AddComponent<touch::TouchController>();
    controller_->Init();
    // Makes the audio controller, without which the tap sounds could not be counted.
    MakeController();
  }

  // A 0.5 x 0.5 button at the centre of the screen. Its picture is the hit area; the press scales a
  // container under an idle object, as the game's buttons are built.
  Parts MakeButton(Options o) {
    engine::GameObject* go = engine::GameObject::Create("Play");
    auto* picture = go->AddComponent<engine::SpriteRenderer>();
    picture->sprite = Picture({0.5f, 0.5f});
    auto* touchObject = go->AddComponent<touch::TouchObject>();
    touchObject->touchRegType = touch::TouchObject::TOUCH_REGESTRATION_TYPE::spriteRenderer;
    touchObject->selfSpriteRenderer = picture;
    touchObject->objectEventReceiver = go;
    Parts parts{go->AddComponent<LoggedButton>()};
    parts.button->log = &log_;
    parts.button->script_TouchObject = touchObject;
    parts.button->clickType = o.clickType;
    parts.button->soundTypeTap = SOUND_TYPE::button;
    parts.button->OnButtonsGeneral_Click = [this](ButtonGeneral*) { log_.push_back("click"); };
    parts.button->OnButtonsGeneral_ShowComplete = [this](ButtonGeneral*) { log_.push_back("shown"); };
    parts.button->OnButtonsGeneral_HideComplete = [this](ButtonGeneral*) { log_.push_back("hidden"); };
    // The breathing scales the outer object and the press scales the inner one. On a shared
    // transform each would overwrite the other's scale.
    engine::GameObject* idleGo = engine::GameObject::Create("Idle", go->transform());
    engine::GameObject* containerGo = engine::GameObject::Create("Container", idleGo->transform());
    parts.container = containerGo->transform();
    if (o.idle) {
      parts.idle = idleGo->AddComponent<ButtonGeneral_IdleAnimation>();
      parts.idle->idleTransform = idleGo->transform();
    }
    if (o.press) {
      parts.press = go->AddComponent<ButtonGeneral_Animation>();
      parts.press->containerTransform = parts.container;
      parts.press->script_IdleAnimation = parts.idle;
      // The pulse of click-on-touch buttons: the curve value is added to the resting scale, which
      // therefore runs from 1 to 1.3.
      parts.press->touchDownCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.3f);
      parts.button->script_Animation = parts.press;
    }
    if (o.showHide) {
      auto* size = go->AddComponent<shell::objectSizeGetter>();
      size->_transform = go->transform();
      size->list_spritesRender.push_back(picture);
      auto* position = go->AddComponent<ObjectPosition>();
      position->script_objectSizeGetter = size;
      position->showMarginType = ObjectPosition::MARGIN_TYPE::None;  // shown where it stands
      position->hideMarginType = ObjectPosition::MARGIN_TYPE::Bottom;
      parts.showHide = go->AddComponent<ObjectAnimation>();
      parts.showHide->script_ObjectPosition = position;
      // Fast enough for showing and hiding to finish within the 0.5 s the tests wait.
      parts.showHide->showStruct.speedValue = parts.showHide->hideStruct.speedValue = 10;
      parts.button->script_ObjectAnimation = parts.showHide;
    }
    return parts;
  }
  // Init as the owner does, with the registration applied.
  Parts InitButton(Options o) {
    Parts parts = MakeButton(o);
    parts.button->Init();
    // Registrations are queued, so without this a touch straight after Init could miss the button.
    controller_->WaitListOperations();
    return parts;
  }

  // Takes a world position and runs one frame so that the event is handled. Each Down, Move or Up
  // thus also moves time on by 1/60 s, which the animation checks have to allow for.
  void Pointer(engine::PointerEvent::Kind kind, Vector2 world) {
    engine::Input::system().QueuePointer({kind, 0, camera_->WorldToScreenPoint(world).xy()});
    Frames(1);
  }
  void Down(Vector2 w = {0, 0}) { Pointer(engine::PointerEvent::Kind::Down, w); }
  void Move(Vector2 w) { Pointer(engine::PointerEvent::Kind::Move, w); }
  void Up(Vector2 w = {0, 0}) { Pointer(engine::PointerEvent::Kind::Up, w); }
  // Counts the tap sounds still in the live list. The clip lasts 0.2 s, so a count of 1 has to be
  // read soon after the click.
  int Taps() const {
    int n = 0;
    for (const auto& s : audio->List_PlaySound())
      if (s && s->selfSoundType == SOUND_TYPE::button) ++n;
    return n;
  }
  // Returns the entries and empties the list, so each expectation covers just what happened since
  // the previous call.
  Lines Heard() { return std::exchange(log_, {}); }

  engine::Camera* camera_ = nullptr;
  touch::TouchController* controller_ = nullptr;
  Lines log_;
};

TEST_F(ButtonTest, PressSwellsAndAReleaseOverItClicksWithItsSoundBeforeItSettles) {
  Parts p = InitButton({.showHide = true});
  EXPECT_EQ(Heard(), (Lines{"show-hook", "shown"})) << "a button that starts shown registers itself";
  Down();
  EXPECT_EQ(Heard(), Lines{"down-hook"});
  Seconds(0.3);  // the press-in takes (1.1 - 0.1) / 4 = 0.25 s from rest
  EXPECT_NEAR(p.container->localScale().x, 1.1f, kTol);
  EXPECT_NEAR(p.container->localScale().y, 1.1f, kTol);
  EXPECT_EQ(Taps(), 0);

  Up();
  // The hook of the derived class runs before the owner's callback, and both come before the
  // release hook.
  EXPECT_EQ(Heard(), (Lines{"click-hook", "click", "release-hook"}));
  EXPECT_EQ(Taps(), 1);
  EXPECT_GT(p.container->localScale().x, 1.05f) << "the click comes as the button starts to settle";
  Seconds(0.1);
  const float midway = p.container->localScale().x;
  EXPECT_LT(midway, 1.1f);
  EXPECT_GT(midway, 1.0f);
  Seconds(0.2);  // the release takes (1 - 0.1) / 4 = 0.225 s
  EXPECT_NEAR(p.container->localScale().x, 1.0f, kTol);
  EXPECT_TRUE(Heard().empty()) << "exactly one click";
}

TEST_F(ButtonTest, ReleaseBesideTheButtonGivesNoClickAndNoSound) {
  Parts p = InitButton({.showHide = true});
  // Drops the entries written while the button was shown, so that only the touch is compared.
  Heard();
  Down();
  Seconds(0.1);
  // The finger leaves the button while held down; the press still belongs to the button, so it
  // hears the release.
  Move({1.5f, 0.8f});
  Up({1.5f, 0.8f});
  Seconds(0.5);
  EXPECT_EQ(Heard(), (Lines{"down-hook", "release-hook"}));
  EXPECT_EQ(Taps(), 0);
  EXPECT_NEAR(p.container->localScale().x, 1.0f, kTol) << "it settles back all the same";
}

TEST_F(ButtonTest, ClickOnTouchButtonClicksOnceOnTheTouchAndPulses) {
  Parts p = InitButton({.showHide = true, .clickType = ButtonGeneral::CLICK_TYPE::down});
  Heard();
  Down();
  EXPECT_EQ(Heard(), (Lines{"down-hook", "click-hook", "click"}));
  EXPECT_EQ(Taps(), 1);
  Seconds(0.25);  // half way along the pulse curve 0 .. 0.3
  EXPECT_NEAR(p.container->localScale().x, 1.15f, 0.01f);
  Up();
  Seconds(0.3);
  EXPECT_EQ(Heard(), Lines{"release-hook"}) << "no second click on release";
  // The scale stays at the end of the curve, 1 + 0.3, because for this click type the release
  // starts no settling.
  EXPECT_NEAR(p.container->localScale().x, 1.3f, kTol);
}

// The click type takes effect through the press animation. Without one, a button set to click on
// touch waits for the release like the others.
TEST_F(ButtonTest, WithoutPressAnimationEveryButtonClicksOnReleaseOverIt) {
  for (auto type : {ButtonGeneral::CLICK_TYPE::up, ButtonGeneral::CLICK_TYPE::down}) {
    SCOPED_TRACE(type == ButtonGeneral::CLICK_TYPE::up ? "up" : "down");
    Parts p = InitButton({.press = false, .showHide = true, .clickType = type});
    Heard();
    Down();
    EXPECT_EQ(Heard(), Lines{"down-hook"});
    Up();
    EXPECT_EQ(Heard(), (Lines{"click-hook", "click", "release-hook"}));
    // The next button stands in the same place, so this one has to be out of the touch lists
    // before it is pressed.
    engine::DestroyImmediate(p.button->gameObject());
    controller_->WaitListOperations();
  }
}

TEST_F(ButtonTest, ButtonWithoutShowAnimationIsShownButWaitsForItsOwnerToRegisterIt) {
  Parts p = InitButton({});
  EXPECT_EQ(p.button->ButtonState(), ObjectAnimation::OBJECT_STATE::show);
  EXPECT_TRUE(Heard().empty());
  Down();
  Up();
  EXPECT_TRUE(Heard().empty()) << "not registered";
  // With no show animation there is no completed show to register the button, so the owner does
  // it. The same press and release that gave nothing above now gives the full sequence.
  controller_->AddObject(p.button->script_TouchObject.get());
  controller_->WaitListOperations();
  Down();
  Up();
  EXPECT_EQ(Heard(), (Lines{"down-hook", "click-hook", "click", "release-hook"}));
}

// Hiding takes the button out of touch handling at once, not when the animation ends: the release
// that follows brings neither a click nor the release hook. The hide callbacks still arrive when
// the animation is done.
TEST_F(ButtonTest, HideWhileTheFingerIsDownLetsNoClickThrough) {
  Parts p = InitButton({.showHide = true});
  Heard();
  Down();
  p.button->Hide();
  EXPECT_EQ(p.button->ButtonState(), ObjectAnimation::OBJECT_STATE::hide_progress);
  Up();
  Seconds(0.5);
  EXPECT_EQ(Heard(), (Lines{"down-hook", "hide-hook", "hidden"}));
  EXPECT_EQ(Taps(), 0);
  EXPECT_EQ(p.button->ButtonState(), ObjectAnimation::OBJECT_STATE::hide);

  // Shown again, it is touchable again.
  p.button->Show();
  Seconds(0.5);
  // The completed show queues the registration again, and it has to be applied before the next
  // press.
  controller_->WaitListOperations();
  EXPECT_EQ(Heard(), (Lines{"show-hook", "shown"}));
  Down();
  Up();
  EXPECT_EQ(Heard(), (Lines{"down-hook", "click-hook", "click", "release-hook"}));
}

TEST_F(ButtonTest, LockedOrSwitchedOffButtonsGiveNoClick) {
  struct Case {
    const char* name;
    void (*apply)(Parts&, touch::TouchController*);
    Lines heard;
  };
  const Case cases[] = {
      {"tag group locked",
       [](Parts&, touch::TouchController* c) { c->LockWatchObject(touch::TOUCH_OBJECT_TAG::def, true); },
       {}},
      {"object untouchable", [](Parts& p, touch::TouchController*) { p.button->script_TouchObject->SetLockToCheck(true); },
       {}},
      // Released while its object is switched off: the release is heard, but no settling runs and so no click.
      {"switched off while held",
       [](Parts& p, touch::TouchController*) { p.button->gameObject()->SetActive(false); },
       {"down-hook", "release-hook"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parts p = InitButton({.showHide = true});
    Heard();
    // The expected entries also choose the moment: a row that expects the press to be heard is
    // applied after Down, the others before it. A new row that locks the button beforehand must
    // therefore expect an empty list.
    const bool whileHeld = c.heard.size() > 0;
    if (!whileHeld) c.apply(p, controller_);
    Down();
    if (whileHeld) c.apply(p, controller_);
    Up();
    Seconds(0.5);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(Taps(), 0);
    // The tag lock sits in the controller and outlives the button, so it would block the following
    // rows. For the others the call changes nothing.
    controller_->LockWatchObject(touch::TOUCH_OBJECT_TAG::def, false);
    engine::DestroyImmediate(p.button->gameObject());
    controller_->WaitListOperations();
  }
}

TEST_F(ButtonTest, IdleBreathingSwingsBetweenItsSidesAtTheGivenSpeed) {
  Parts p = InitButton({.idle = true});
  engine::Transform* idle = p.idle->transform();
  Frames(1);  // the calm start (idleSideStart none) has settled
  ASSERT_FALSE(p.idle->isAnimation);
  // Side x is wide and low (1.05, 0.95), side y is narrow and tall (0.95, 1.05). Starting at a
  // side jumps there and heads for the other.
  p.idle->IdleStart(Side::x);
  // Snapped to the wide side at once, then heading for the tall side.
  EXPECT_NEAR(idle->localScale().x, 1.05f, kTol);
  EXPECT_NEAR(idle->localScale().y, 0.95f, kTol);
  EXPECT_EQ(p.idle->idleSideTo, Side::y);
  // A leg is 2 * sqrt(2) * 0.05 scale units at 0.05 a second: 2.83 s.
  Seconds(2.75);
  EXPECT_EQ(p.idle->idleSideTo, Side::y);
  EXPECT_LT(idle->localScale().x, 0.96f);
  // Now 2.90 s in, just past the 2.83 s leg, so the target has flipped while the scale is still
  // close to the tall side.
  Seconds(0.15);
  EXPECT_EQ(p.idle->idleSideTo, Side::x) << "turned back towards the wide side";
  EXPECT_NEAR(idle->localScale().x, 0.95f, 0.002f);
  EXPECT_NEAR(idle->localScale().y, 1.05f, 0.002f);
  Seconds(2.83);
  EXPECT_EQ(p.idle->idleSideTo, Side::y);
  EXPECT_TRUE(p.idle->isAnimation);

  // Calmed: eases back to rest at 0.1 a second and stays there.
  p.idle->IdleStart(Side::none);
  // From the wide side to rest is sqrt(2) x 0.05 = 0.071 scale units, which takes 0.71 s at 0.1 a
  // second. The scale must then equal one exactly, not just nearly.
  Seconds(0.8);
  EXPECT_EQ(idle->localScale(), Vector3::one());
  EXPECT_FALSE(p.idle->isAnimation);
  Seconds(3);
  EXPECT_EQ(idle->localScale(), Vector3::one());
}

// The value random must be resolved to x or y at the start and not remain as the target. Sixty
// fixed seeds make the run repeatable, and the collected set also shows that both sides do come
// up.
TEST_F(ButtonTest, RandomIdleStartPicksARealSide) {
  Parts p = InitButton({.idle = true});
  std::set<Side> heading;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random::InitState(seed);
    p.idle->IdleStart(Side::random);
    heading.insert(p.idle->idleSideTo);
    EXPECT_TRUE(p.idle->isAnimation);
  }
  EXPECT_EQ(heading, (std::set<Side>{Side::x, Side::y}));
}

TEST_F(ButtonTest, AClickStartsTheBreathingOfAQuietButton) {
  Parts p = InitButton({.idle = true});
  // Registered by hand, as this button has no show animation to do it.
  controller_->AddObject(p.button->script_TouchObject.get());
  controller_->WaitListOperations();
  Seconds(0.2);
  EXPECT_FALSE(p.idle->isAnimation) << "idleSideStart none: quiet";
  Down();
  Up();
  // Leaves time for the press to settle, about 0.225 s, and for the breathing to begin. Either
  // side is accepted as its target.
  Seconds(1);
  EXPECT_TRUE(p.idle->isAnimation);
  EXPECT_TRUE(p.idle->idleSideTo == Side::x || p.idle->idleSideTo == Side::y);
}

}  // namespace
