/*
 * Drives an Animator through a three-state controller that is written to asset files as JSON. Each
 * test moves the world clock by hand, then reads the state name, the x position of the child Body
 * and the number of events received. The fixture writes the clips and the controller before it
 * creates the animator, because the controller is loaded as soon as its path is set. A newly
 * entered state shows its first frame in the tick that enters it and advances from the next tick
 * on, which is why the expected times leave out that first tick. Later tests replace clips while
 * the animator runs, change or destroy it from an event handler, and load broken controllers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Sits on the same object as the Animator, which is where the events are delivered. Other function
// names are ignored, so the count stays tied to the one event in the wave clip.
struct HitCounter : Component, IAnimationEventReceiver {
  int hits = 0;
  void OnAnimationEvent(const AnimationEvent& e) override {
    if (e.functionName == "Hit") ++hits;
  }
};

// Clips put Body at a distinct x, so the test sees which clip is showing.
//   idle: loops over 1 s, x from 0 to 1.   wave: 0.5 s once, x = 5, event "Hit" at 0.25.
//   idle --"wave"--> wave (from any state); wave --finished--> idle; idle --"rest"--> rest (from idle only).
constexpr const char* kIdle =
    R"({"length": 1, "loop": true, "curves": [
        {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 1]], "tangents": "linear"}]})";
// Both keys hold 5, so x names the clip at whatever time it is sampled. Without "loop" the clip
// runs once, which lets the exit transition see its end.
constexpr const char* kWave =
    R"({"length": 0.5, "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 5], [0.5, 5]]}],
        "events": [{"time": 0.25, "function": "Hit"}]})";
// A single key gives −1 at every time. The length still matters: at state speed 2 the 2 s clip
// takes 1 s of world time.
constexpr const char* kRest = R"({"length": 2, "curves": [{"path": "Body", "property": "localPosition.x",
        "keys": [[0, -1]]}]})";
// An exitTime of 1 is in clip lengths, not seconds, so wave leaves after its full 0.5 s. The order
// of the states also fixes the order of the controller's clip list, which the override tests index
// as idle, wave, rest.
constexpr const char* kController = R"({"name": "Waver", "triggers": ["wave", "rest"], "defaultState": "idle",
    "states": [{"name": "idle", "clip": "Shared/idle"}, {"name": "wave", "clip": "Shared/wave"},
               {"name": "rest", "clip": "Shared/rest", "speed": 2}],
    "transitions": [{"from": "*", "to": "wave", "trigger": "wave"},
                    {"from": "wave", "to": "idle", "exitTime": 1},
                    {"from": "idle", "to": "rest", "trigger": "rest"}]})";

struct AnimatorTest : animtest::AnimFixture {
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  Animator* animator = nullptr;
  HitCounter* counter = nullptr;

  void SetUp() override {
    WriteAsset("Shared/idle", kIdle);
    WriteAsset("Shared/wave", kWave);
    WriteAsset("Shared/rest", kRest);
    WriteAsset("Shared/Waver", kController);
    root = GameObject::Create("Waver");
    // The curves address this child by the name "Body", so the name must match the path in the
    // clips.
    body = Child(root, "Body");
    counter = root->AddComponent<HitCounter>();
    animator = root->AddComponent<Animator>();
    animator->SetControllerPath("Shared/Waver");
    // Stops the setup here if the controller did not load; the tests use it through the pointer
    // without checking again.
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  }
  float x() const { return body->transform()->localPosition().x; }
  std::string stateName() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  // Ticks until the asynchronous override loads have finished (a worker thread reads the files).
  void WaitForOverrides() {
    // Gives up after 500 rounds, at least a second of sleeping. Each round also ticks, because a
    // finished load is only handed over during a frame. The animation therefore moves on by an
    // unknown amount, and callers cannot expect an exact clip time afterwards.
    for (int i = 0; i < 500 && animator->overridesPending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world.Tick(0.01);
    }
    ASSERT_FALSE(animator->overridesPending());
  }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndSwitchesOnTriggers) {
  // This tick only shows idle at time 0; its 0.1 s is not counted. The 0.25 s tick that follows
  // therefore lands on exactly 0.25.
  world.Tick(0.1);
  EXPECT_EQ(stateName(), "idle");
  EXPECT_NEAR(x(), 0.0f, 1e-5f);
  world.Tick(0.25);
  EXPECT_NEAR(x(), 0.25f, 1e-5f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);

  animator->SetTrigger("wave");
  EXPECT_TRUE(animator->IsTriggerSet("wave"));
  world.Tick(0.1);
  EXPECT_EQ(stateName(), "wave");
  EXPECT_NEAR(x(), 5.0f, 1e-5f) << "the new state shows its first frame in the frame of the switch";
  EXPECT_FALSE(animator->IsTriggerSet("wave")) << "a transition uses up its trigger";
  // Stops the test before the index below could reach into an empty list.
  ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->name(), "wave");
  EXPECT_EQ(counter->hits, 0);
  // The wave clip's time goes 0, 0.2, 0.3, 0.4 from here. Only the step from 0.2 to 0.3 crosses
  // the event at 0.25, so the count rises once and then stays.
  world.Tick(0.2);
  EXPECT_EQ(counter->hits, 0);
  world.Tick(0.1);
  EXPECT_EQ(counter->hits, 1);
  world.Tick(0.1);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(AnimatorTest, ExitTimeReturnsWhenTheClipHasFinished) {
  world.Tick(0.1);
  animator->SetTrigger("wave");
  world.Tick(0.1);
  // 0.3 s of a 0.5 s clip is a normalised time of 0.6, and the event at 0.25 has been passed.
  world.Tick(0.3);
  EXPECT_EQ(stateName(), "wave");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
  world.Tick(0.25);  // 0.55 s: past the end of the 0.5 s clip
  EXPECT_EQ(stateName(), "idle");
  // Idle starts at its own beginning: the 0.05 s left over from wave is not carried across, or x
  // would be 0.05.
  EXPECT_NEAR(x(), 0.0f, 1e-5f);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(AnimatorTest, ABigStepOverTheEventFiresItOnceAndStillTakesTheExit) {
  world.Tick(0.1);
  animator->SetTrigger("wave");
  world.Tick(0.1);
  world.Tick(2.0);  // jumps over the event at 0.25 and past the end
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(stateName(), "idle");
  // Back in idle, a second long step must not bring the finished clip's event back.
  world.Tick(2.0);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(AnimatorTest, TransitionsFromAStateOnlyApplyInThatState) {
  world.Tick(0.1);
  animator->SetTrigger("wave");
  world.Tick(0.1);
  animator->SetTrigger("rest");  // no transition from wave on "rest": it waits until idle
  world.Tick(0.1);
  EXPECT_EQ(stateName(), "wave");
  world.Tick(0.5);  // wave ends -> idle; the pending trigger moves on next frame
  EXPECT_EQ(stateName(), "idle");
  world.Tick(0.1);
  EXPECT_EQ(stateName(), "rest");
  // Rest was entered at time 0 in the previous tick, so this step gives 0.5 s · speed 2 / length 2
  // = 0.5.
  world.Tick(0.5);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "state speed 2";
  animator->SetTrigger("rest");
  // Set and reset without a tick in between, so no transition gets the chance to use the trigger.
  animator->ResetTrigger("rest");
  EXPECT_FALSE(animator->IsTriggerSet("rest"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
  world.Tick(0.1);
  // The last argument is normalised. Idle is 1 s long and x rises from 0 to 1, so 0.4 is both the
  // clip time and the x to expect.
  animator->Play("idle", 0, 0.4f);
  world.Tick(0.1);
  EXPECT_NEAR(x(), 0.4f, 1e-5f) << "shown where it was asked, without advancing in that frame";
  world.Tick(0.1);
  EXPECT_NEAR(x(), 0.5f, 1e-5f);
  // Capturing has to start before the two wrong names are used. Both are logged and leave the
  // current state alone.
  LogCapture log;
  animator->Play("missing");
  animator->SetTrigger("nope");
  EXPECT_TRUE(log.Contains("missing"));
  EXPECT_TRUE(log.Contains("'nope'"));
  EXPECT_EQ(stateName(), "idle");
}

TEST_F(AnimatorTest, DeactivatingTheObjectForgetsStateAndTriggers) {
  world.Tick(0.1);
  animator->SetTrigger("wave");
  world.Tick(0.1);
  // The first trigger was used up by the switch to wave, so this one is left pending. If it
  // survived the deactivation, the transition from any state would lead to wave again on the next
  // tick and the idle check would fail.
  animator->SetTrigger("wave");
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(animator->IsTriggerSet("wave"));
  world.Tick(0.1);
  EXPECT_EQ(stateName(), "idle");
}

TEST_F(AnimatorTest, OverrideClipsApplyOnlyAfterTheirAsynchronousLoad) {
  // Same clip name as the original, but x runs from 7 to 8 instead of 0 to 1, so the position
  // alone tells the two apart.
  WriteAsset("Animation/car_1/idle", R"({"name": "idle", "length": 1, "loop": true, "curves": [
      {"path": "Body", "property": "localPosition.x", "keys": [[0, 7], [1, 8]], "tangents": "linear"}]})");
  // Asked for during a frame, so the answer cannot arrive before the next one.
  struct AskDuringStart : Component {
    Animator* animator = nullptr;
    void Start() override { animator->SetClipOverrides({{{"idle", "Animation/car_1/idle"}}}); }
  };
  // The pointer can be filled in after AddComponent because Start does not run until the tick
  // below.
  root->AddComponent<AskDuringStart>()->animator = animator;
  world.Tick(0.1);
  EXPECT_TRUE(animator->overridesPending());
  EXPECT_NEAR(x(), 0.0f, 1e-5f) << "the original clip plays until the override has loaded";
  WaitForOverrides();
  EXPECT_EQ(stateName(), "idle") << "the state is kept";
  // Only a lower bound, since the wait may have ticked any number of times.
  EXPECT_GE(x(), 7.0f);
  // Compares pointers: loading the same path again returns the same clip object, so equality means
  // the very same asset.
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, AnimationAssets::LoadClip("Animation/car_1/idle"));
  // The shared clip list now names the replacement, as the car's "Wonder" lookup needs.
  const auto clips = animator->runtimeAnimatorController()->animationClips();
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0], AnimationAssets::LoadClip("Animation/car_1/idle"));
  EXPECT_EQ(clips[1], AnimationAssets::LoadClip("Shared/wave"));
}

TEST_F(AnimatorTest, AMissingOverrideClipIsLoggedAndTheOriginalKept) {
  LogCapture log;
  // No asset is written for this path, so the load has to fail.
  animator->SetClipOverrides({{{"idle", "Animation/car_9/idle"}}});
  world.Tick(0.1);
  // A failed load must also end the pending state, otherwise this wait runs out and fails.
  WaitForOverrides();
  world.Tick(0.25);
  EXPECT_TRUE(log.Contains("Animation/car_9/idle")) << log.text();
  EXPECT_TRUE(log.Contains(FileOf("Animation/car_9/idle"))) << log.text();
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->name(), "idle");
  // The name would be "idle" for a replacement too; only the pointer proves that the original is
  // still playing.
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, AnimationAssets::LoadClip("Shared/idle"));
}

TEST_F(AnimatorTest, AnOverrideOfAnOverrideKeepsEarlierReplacements) {
  // Built from text, so these replacement clips need no files.
  auto wave2 = AnimationAssets::ClipFromText("Other/wave", R"({"name": "wave", "length": 0.5})");
  auto idle2 = AnimationAssets::ClipFromText("Other/idle", R"({"name": "idle", "length": 1, "loop": true})");
  auto first = std::make_shared<AnimatorOverrideController>(animator->runtimeAnimatorController());
  first->ApplyOverrides({{AnimationAssets::LoadClip("Shared/wave"), wave2}});
  auto second = std::make_shared<AnimatorOverrideController>(first);
  // The first pair names idle2 as its own original, yet it replaces Shared/idle: the clips are
  // matched by their name, "idle", and not by identity. A null replacement leaves the clip as it
  // was.
  second->ApplyOverrides({{idle2, idle2}, {AnimationAssets::LoadClip("Shared/rest"), nullptr}});
  const auto clips = second->animationClips();
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0], idle2);
  EXPECT_EQ(clips[1], wave2);
  EXPECT_EQ(clips[2], AnimationAssets::LoadClip("Shared/rest"));
  // Overrides swap clips only; the state machine is the same object through both layers.
  EXPECT_EQ(second->stateMachine(), animator->runtimeAnimatorController()->stateMachine());
}

TEST_F(AnimatorTest, AnEventMayPlayAnotherStateOrDestroyTheAnimator) {
  // Its handler runs while the animator is still in the middle of its own update, the moment when
  // changing the state or deleting the animator is hardest to get right.
  struct Reacts : Component, IAnimationEventReceiver {
    Animator* animator = nullptr;
    bool destroy = false;
    int calls = 0;
    void OnAnimationEvent(const AnimationEvent&) override {
      ++calls;
      if (destroy) {
        // The animator is gone when this returns, so the code that delivered the event must not
        // use its members afterwards.
        DestroyImmediate(animator);
      } else {
        animator->Play("rest");
      }
    }
  };
  auto* reacts = root->AddComponent<Reacts>();
  reacts->animator = animator;
  world.Tick(0.1);
  animator->SetTrigger("wave");
  world.Tick(0.1);
  world.Tick(0.3);  // passes the event: the handler plays "rest", which the exit transition must not undo
  EXPECT_EQ(reacts->calls, 1);
  // Both receivers on the object hear the same event, each once.
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(stateName(), "rest");
  world.Tick(0.1);
  EXPECT_NEAR(x(), -1.0f, 1e-5f);

  reacts->destroy = true;
  // The transition from any state also applies in rest. Wave starts again from 0, so the 0.3 s
  // step crosses its event a second time and the handler now destroys the animator.
  animator->SetTrigger("wave");
  world.Tick(0.1);
  world.Tick(0.3);
  EXPECT_EQ(reacts->calls, 2);
  EXPECT_EQ(root->GetComponent<Animator>(), nullptr);
  // One more frame without the animator has to pass quietly. The fixture's pointer must not be
  // used from here on.
  world.Tick(0.1);
}

TEST_F(AnimatorTest, AsyncLoadsFinishOnALaterFrameEvenWhenCached) {
  // Puts the clip in memory first, to show that even then the request below does not finish within
  // the call.
  ASSERT_NE(AnimationAssets::LoadClip("Shared/idle"), nullptr);
  AnimationClipRef got;
  // The callback writes to got by reference, so got has to outlive the request. Callers can count
  // on the callback coming after LoadClipAsync has returned.
  auto request = AnimationAssets::LoadClipAsync("Shared/idle", [&got](AnimationClipRef c) { got = c; });
  EXPECT_FALSE(request->isDone());
  world.Tick(0.01);
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(got, AnimationAssets::LoadClip("Shared/idle"));
}

TEST_F(AnimatorTest, BrokenControllersAreLoggedWithFileAndPlace) {
  struct Bad {
    const char* name;
    const char* json;
    const char* detail;
  };
  // A transition without "from" counts as one from any state, just like "*". That is why the
  // AnyWithoutTrigger row is refused although it has an exit time.
  const Bad cases[] = {
      {"NoStates", R"({"states": []})", "states: expected a list of states"},
      {"BadTarget", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       "transitions[0].to: expected the name of a state"},
      {"UnknownTrigger", R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "trigger": "go"}]})",
       "transitions[0].trigger: expected one of the controller's triggers"},
      {"AnyWithoutTrigger", R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "exitTime": 1}]})",
       "transitions[0]: a transition from any state needs a \"trigger\""},
      {"Default", R"({"states": [{"name": "a"}], "defaultState": "b"})", "defaultState: expected"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    const std::string path = std::string("BadControllers/") + b.name;
    WriteAsset(path, b.json);
    // A new capture for each case, so a message from an earlier one cannot satisfy the checks.
    LogCapture log;
    EXPECT_EQ(AnimationAssets::LoadController(path), nullptr);
    EXPECT_TRUE(log.Contains(FileOf(path))) << log.text();
    EXPECT_TRUE(log.Contains(b.detail)) << log.text();
  }
}

}  // namespace
