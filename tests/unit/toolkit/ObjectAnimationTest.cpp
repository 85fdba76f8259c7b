// Panels sliding and scaling in and out: the four states, start and completion callbacks, a hide asked for
// during a show, the transition sounds and their delays, and the jumps without a tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "tests/unit/toolkit/AudioTestWorld.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/ObjectAnimation.h"

using namespace toolkittest;
using toolkit::ObjectAnimation;
using toolkit::ObjectPosition;
using toolkit::SOUND_TYPE;
using State = ObjectAnimation::OBJECT_STATE;
using Lines = std::vector<std::string>;

namespace {

constexpr float kTol = 1e-4f;

// Notes its hooks beside the callbacks.
class LoggedAnimation final : public ObjectAnimation {
 public:
  // Must be set before Init(): a shown start completes inside Init() and its hook writes through
  // this pointer. Panel() sets it.
  Lines* log = nullptr;
  // Writes to the same list as the callbacks, so the order of the two can be checked: the tests
  // expect "show-complete" first and "show-hook" right after it.
  void OnShowComplete_Virtual() override { log->push_back("show-hook"); }
  void OnHideComplete_Virtual() override { log->push_back("hide-hook"); }
};

class ObjectAnimationTest : public audiotest::AudioWorld {
 protected:
  // The camera has to exist before a panel is initialised, since the places are measured from the
  // edges of its view. 800 by 400 is twice as wide as high, so a view 2 high is 4 wide.
  void SetUp() override {
    AudioWorld::SetUp();
    MakeMainCamera(800, 400);  // the view runs from x = -2 to 2
    MakeController();
  }

  // A 0.4 x 0.2 panel shown against the left edge (x = -1.8) and hidden just beyond it (x = -2.2): the
  // two places are 0.4 apart.
  LoggedAnimation* Panel(ObjectPosition::VISIBLE_TYPE start, bool withPosition = true) {
    // With the box centred on its position it reaches 0.2 to each side: shown x is -2 + 0.2 =
    // -1.8, hidden x is -2 - 0.2 = -2.2. The left margin sets x alone, so y 0.5 and z 2 should
    // come through unchanged.
    shell::objectSizeGetter* size = MeasuredObject("Panel", {0, 0.5f, 2}, {0.4f, 0.2f});
    engine::GameObject* go = size->gameObject();
    auto* anim = go->AddComponent<LoggedAnimation>();
    anim->log = &log_;
    // Without this block script_ObjectPosition stays unset, which is the case where the animation
    // has no places to move between.
    if (withPosition) {
      auto* p = go->AddComponent<ObjectPosition>();
      p->script_objectSizeGetter = size;
      p->showMarginType = p->hideMarginType = ObjectPosition::MARGIN_TYPE::Left;
      p->startVisibleType = start;
      anim->script_ObjectPosition = p;
    }
    // The callbacks are in place before Init() because a shown start already reports from there.
    // Panel() leaves Init() to the test, so that sounds, delays and the kind of animation can
    // still be set.
    anim->OnObjectAnimation_ShowStart = [this](ObjectAnimation*) { log_.push_back("show-start"); };
    anim->OnObjectAnimation_ShowComplete = [this](ObjectAnimation*) { log_.push_back("show-complete"); };
    anim->OnObjectAnimation_HideStart = [this](ObjectAnimation*) { log_.push_back("hide-start"); };
    anim->OnObjectAnimation_HideComplete = [this](ObjectAnimation*) { log_.push_back("hide-complete"); };
    return anim;
  }
  // Hands over the entries and leaves the log empty, so each check sees just what happened since
  // the last call. A call whose result is dropped serves to clear earlier events.
  Lines Heard() { return std::exchange(log_, {}); }
  // Counts the copies of one sound in the controller's list at this moment, skipping null entries.
  // A sound that has left the list no longer counts, so the tests ask soon after the start.
  int Playing(SOUND_TYPE type) const {
    int n = 0;
    for (const auto& s : audio->List_PlaySound())
      if (s && s->selfSoundType == type) ++n;
    return n;
  }

  Lines log_;
};

TEST_F(ObjectAnimationTest, ShowAndHideWalkThroughTheFourStatesWithTheirCallbacks) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide);
  anim->Init();
  EXPECT_EQ(anim->ObjectState(), State::hide);
  EXPECT_TRUE(Heard().empty()) << "a hidden start reports nothing";
  EXPECT_NEAR(anim->transform()->position().x, -2.2f, kTol);

  anim->Show();
  EXPECT_EQ(anim->ObjectState(), State::show_progress);
  EXPECT_TRUE(Heard().empty()) << "the start is reported when the tween takes its first step";
  // One frame is enough for the tween's first step, and that step reports the start, not Show()
  // itself.
  Frames(1);
  EXPECT_EQ(Heard(), Lines{"show-start"});
  Seconds(0.3);  // 0.4 units at 1 unit a second: not there yet
  EXPECT_EQ(anim->ObjectState(), State::show_progress);
  // Together with the single frame above this passes the 0.4 s the 0.4 units take, so the
  // completion falls within this stretch.
  Seconds(0.1);
  EXPECT_EQ(anim->ObjectState(), State::show);
  EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));
  EXPECT_NEAR(anim->transform()->position().x, -1.8f, kTol);
  EXPECT_NEAR(anim->transform()->position().y, 0.5f, kTol);
  EXPECT_FLOAT_EQ(anim->transform()->position().z, 2);

  anim->Hide();
  EXPECT_EQ(anim->ObjectState(), State::hide_progress);
  // Slightly more than the 0.4 s of the way back, so start, completion and hook all land in one
  // stretch and are read as one list.
  Seconds(0.45);
  EXPECT_EQ(anim->ObjectState(), State::hide);
  EXPECT_EQ(Heard(), (Lines{"hide-start", "hide-complete", "hide-hook"}));
  EXPECT_NEAR(anim->transform()->position().x, -2.2f, kTol);
}

TEST_F(ObjectAnimationTest, ShownStartReportsCompletionAndRunsTheStartAction) {
  LoggedAnimation* shown = Panel(ObjectPosition::VISIBLE_TYPE::show);
  shown->Init();
  EXPECT_EQ(shown->ObjectState(), State::show);
  EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));

  LoggedAnimation* leaving = Panel(ObjectPosition::VISIBLE_TYPE::show);
  // The start action runs after the shown start has been reported. No frame passes before the
  // checks, so the state is already hide_progress while "hide-start" is still missing from the
  // log.
  leaving->startButtonAction = ObjectAnimation::OBJECT_ACTION::hide;
  leaving->Init();
  EXPECT_EQ(leaving->ObjectState(), State::hide_progress);
  EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));
}

TEST_F(ObjectAnimationTest, RepeatedRequestsStartNothingNew) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide);
  anim->showSoundStruct.soundType = SOUND_TYPE::beep;
  anim->hideSoundStruct.soundType = SOUND_TYPE::button;
  anim->Init();
  anim->Hide();  // already hidden
  EXPECT_EQ(anim->ObjectState(), State::hide);
  EXPECT_EQ(Playing(SOUND_TYPE::button), 0);
  // The count covers all running tweens, not just this panel's, so zero shows that the refused
  // Hide() created none.
  EXPECT_EQ(engine::Tween::activeCount(), 0);

  anim->Show();
  // The second request comes while the state is show_progress. A second tween would raise the
  // count to 2 and could report the start and completion twice.
  anim->Show();
  EXPECT_EQ(engine::Tween::activeCount(), 1);
  Seconds(0.5);
  EXPECT_EQ(Heard(), (Lines{"show-start", "show-complete", "show-hook"}));
  EXPECT_EQ(Playing(SOUND_TYPE::beep), 1);
}

TEST_F(ObjectAnimationTest, HideDuringAShowTurnsBackFromWhereThePanelIs) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide);
  anim->Init();
  anim->Show();
  Seconds(0.2);  // half way: x = -2.0
  const float x = anim->transform()->position().x;
  // The wider tolerance allows for whole frames: the panel moves in steps, so after 0.2 s it may
  // be a step away from -2.0.
  EXPECT_NEAR(x, -2.0f, 0.02f);
  anim->Hide();
  EXPECT_EQ(anim->ObjectState(), State::hide_progress);
  EXPECT_EQ(engine::Tween::activeCount(), 1) << "the show tween is stopped";
  // Back over the 0.2 units it came, at 1 unit a second.
  Seconds(0.15);
  // The return takes 0.2 s: still running at 0.15 s, done by 0.25 s. A tween timed for the full
  // 0.4 units would still be running at the second check.
  EXPECT_EQ(anim->ObjectState(), State::hide_progress);
  Seconds(0.1);
  EXPECT_EQ(anim->ObjectState(), State::hide);
  EXPECT_EQ(Heard(), (Lines{"show-start", "hide-start", "hide-complete", "hide-hook"}));
  EXPECT_NEAR(anim->transform()->position().x, -2.2f, kTol);
  Seconds(0.5);
  EXPECT_TRUE(Heard().empty()) << "the abandoned show never completes";
}

TEST_F(ObjectAnimationTest, WithoutPlacementShowAndHideCompleteAtOnceForBothKinds) {
  // Scaling needs no place to go to, yet it also completes at once without a placement, so both
  // kinds are held to the same result. Each pass builds a new panel and has to leave the log empty
  // for the next.
  for (auto kind : {ObjectAnimation::SHOW_TYPE::position, ObjectAnimation::SHOW_TYPE::scale}) {
    SCOPED_TRACE(kind == ObjectAnimation::SHOW_TYPE::scale ? "scale" : "position");
    LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide, false);
    anim->showType = kind;
    anim->hideSoundStruct.soundType = SOUND_TYPE::button;
    anim->Init();  // no placement: counts as shown
    EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));
    anim->Hide();
    EXPECT_EQ(anim->ObjectState(), State::hide);
    // No "hide-start" is expected: the start is reported by a tween's first step, and here no
    // tween runs.
    EXPECT_EQ(Heard(), (Lines{"hide-complete", "hide-hook"}));
    anim->Show();
    EXPECT_EQ(anim->ObjectState(), State::show);
    EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));
    EXPECT_EQ(engine::Tween::activeCount(), 0);
    EXPECT_EQ(Playing(SOUND_TYPE::button), 0) << "no tween, no sound";
  }
}

TEST_F(ObjectAnimationTest, HideSoundPlaysWhenAskedAndShowSoundWhenTheDelayedTweenStarts) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::show);
  anim->showStruct.delay = 1;
  anim->hideStruct.delay = 1;
  anim->showSoundStruct.soundType = SOUND_TYPE::beep;
  anim->hideSoundStruct.soundType = SOUND_TYPE::button;
  anim->Init();
  // Drops the completion and hook that the shown start reported, so the next check can demand an
  // empty log.
  Heard();
  anim->Hide();
  EXPECT_EQ(Playing(SOUND_TYPE::button), 1) << "the hide sound does not wait for the delay";
  Seconds(0.9);
  EXPECT_TRUE(Heard().empty());
  // Now 1.1 s after Hide(): past the delay of 1 s but short of 1.4 s, when delay and movement are
  // both over. Hence the start alone is heard.
  Seconds(0.2);
  EXPECT_EQ(Heard(), Lines{"hide-start"});
  Seconds(0.5);
  EXPECT_EQ(anim->ObjectState(), State::hide);
  Heard();

  anim->Show();
  Seconds(0.9);
  EXPECT_EQ(Playing(SOUND_TYPE::beep), 0);
  EXPECT_TRUE(Heard().empty());
  // 1.05 s after Show(): the tween has just begun, so the beep is still in the list and the
  // completion, due at 1.4 s, is not yet logged.
  Seconds(0.15);
  EXPECT_EQ(Playing(SOUND_TYPE::beep), 1);
  EXPECT_EQ(Heard(), Lines{"show-start"});
}

TEST_F(ObjectAnimationTest, PlayOnceKeepsASingleCopyOfTheTransitionSound) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "every time");
    LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::show);
    anim->hideSoundStruct = {SOUND_TYPE::beep, once};
    anim->Init();
    anim->Hide();
    // Turns the panel back so that the second Hide() is a real transition and asks for its sound
    // again. No frame passes between the three calls, so the first copy is still playing.
    anim->Show();
    anim->Hide();  // within the 0.5 s of the first copy
    EXPECT_EQ(Playing(SOUND_TYPE::beep), once ? 1 : 2);
    // Lets the 0.5 s copies run out; left in the list, they would be counted in the next pass.
    Seconds(1);
  }
}

TEST_F(ObjectAnimationTest, ScaleKindGrowsFromNothingAndShrinksBack) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide);
  anim->showType = ObjectAnimation::SHOW_TYPE::scale;
  anim->showStruct.speedValue = 2;  // from (0, 0) to (1, 1): 1.414 scale units, 0.707 s
  anim->transform()->SetLocalScale({1, 1, 3});
  anim->Init();
  // A hidden start writes the whole scale, so the z of 3 set above becomes 1. It is set to 3 again
  // below to show that the tween, unlike this jump, leaves z as it finds it.
  EXPECT_EQ(anim->transform()->localScale(), Vector3(0, 0, 1));
  anim->transform()->SetLocalScale({0, 0, 3});
  anim->Show();
  // The checks at 0.65 s and 0.75 s lie on either side of the 0.707 s the growth takes.
  Seconds(0.65);
  EXPECT_EQ(anim->ObjectState(), State::show_progress);
  Seconds(0.1);
  EXPECT_EQ(anim->ObjectState(), State::show);
  EXPECT_EQ(anim->transform()->localScale(), Vector3(1, 1, 3)) << "z is left alone";
  anim->SetHide();
  EXPECT_EQ(anim->transform()->localScale(), Vector3(0, 0, 1));
}

TEST_F(ObjectAnimationTest, JumpsPlaceAtOnceAndOutlastATransitionUnderWay) {
  LoggedAnimation* anim = Panel(ObjectPosition::VISIBLE_TYPE::hide);
  anim->Init();
  anim->Show();
  Seconds(0.1);
  Heard();
  // The jump reports completion and hook but no start, and has to end the running tween as well,
  // or that would carry the panel on to -1.8.
  anim->SetHide();
  EXPECT_EQ(anim->ObjectState(), State::hide);
  EXPECT_EQ(Heard(), (Lines{"hide-complete", "hide-hook"}));
  EXPECT_NEAR(anim->transform()->position().x, -2.2f, kTol);
  EXPECT_FLOAT_EQ(anim->transform()->position().z, 2) << "the place is taken whole, z included";
  // Longer than the 0.3 s the show had left, so a tween that survived the jump would have finished
  // and been noticed.
  Seconds(0.5);
  EXPECT_EQ(anim->ObjectState(), State::hide) << "the show that was under way does not land later";
  EXPECT_NEAR(anim->transform()->position().x, -2.2f, kTol);
  EXPECT_TRUE(Heard().empty());

  anim->SetShow();
  EXPECT_EQ(anim->ObjectState(), State::show);
  EXPECT_EQ(Heard(), (Lines{"show-complete", "show-hook"}));
  EXPECT_NEAR(anim->transform()->position().x, -1.8f, kTol);
}

}  // namespace
