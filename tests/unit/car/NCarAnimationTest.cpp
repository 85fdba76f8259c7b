// The car's moods: triggers reach the shared state machine once, "Wonder" plays once and returns to the mood
// before it, and each car's own clips replace the shared ones only once they have loaded. On the shipped car
// templates the triggers switch the face sprites; the edge cases run on a small state machine of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/RuntimeSetup.h"
#include "car/NCar_Animation.h"
#include "car/NCar_General.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"

using car::NCar_Animation;
using car::NCar_General;
using engine::AnimationAssets;
using engine::GameObject;
using TRIGGER = NCar_Animation::TRIGGER_TYPE;

namespace {

// The fixed time step of these tests: a frame adds a sixtieth of a second of game time however
// long it really takes, so RunFor(0.5) is 30 frames.
constexpr double kFrame = 1.0 / 60;

struct CarAnimationWorld : ::testing::Test {
  engine::World world;
  engine::LogCapture log;

  static void SetUpTestSuite() { app::RegisterRuntime(); }
  void SetUp() override { app::SetAssetRoot(LAVIMO_STAGED_ASSETS); }
  // The objects go before the caches they were built from. SmallMachine points the clip root at
  // another folder, so the asset root is set again for whichever test follows.
  void TearDown() override {
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    engine::Resources::ClearCache();
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Tick(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame; a quotient a hair under 15 for 0.25 s
  // would otherwise be cut to 14.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // Clips load on a worker thread: frames go by until the car has its clips, or two seconds of real time.
  static void WaitForClips(CarAnimationWorld& t, const NCar_Animation* anim) {
    // The limit is real time because the loading runs on a real thread, while the ticks advance
    // game time. On a timeout the function just returns, so callers check isCachingDone()
    // themselves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!anim->isCachingDone() && std::chrono::steady_clock::now() < deadline) {
      t.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

// ---------------------------------------------------------------------------------------------------------
// The shipped cars.

struct ShippedCar : CarAnimationWorld {
  GameObject* go = nullptr;
  NCar_General* car = nullptr;
  NCar_Animation* anim = nullptr;

  // Makes car_n from its template and initialises it; waits for its own clips when asked.
  void Make(int n, bool waitForClips = true) {
    go = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(n)));
    ASSERT_NE(go, nullptr) << log.text();
    car = go->GetComponent<NCar_General>();
    anim = go->GetComponent<NCar_Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->carAnimator, nullptr) << "the template links the car's animator";
    car->Init();
    if (!waitForClips) return;
    WaitForClips(*this, anim);
    ASSERT_TRUE(anim->isCachingDone()) << log.text();
  }
  engine::Animator* animator() const { return anim->carAnimator; }
  std::string State() const { return animator()->GetCurrentAnimatorStateInfo(0).name; }
  engine::SpriteRenderer* Renderer(const char* path) const {
    return go->transform()->Find(path)->gameObject()->GetComponent<engine::SpriteRenderer>();
  }
  std::string Eyes() const { return SpriteName("Body/Face/Eyes"); }
  std::string Mouth() const { return SpriteName("Body/Face/Mouth"); }
  std::string SpriteName(const char* path) const {
    auto* r = Renderer(path);
    return r && r->sprite ? r->sprite->name() : "(none)";
  }
};

// Each mood shows its face at the start of its clip (the eyes blink only near the end of a pass).
struct MoodCase {
  TRIGGER trigger;
  const char* eyes;
  const char* mouth;
};
// idle_x is absent because the test checks it as the starting state. Some moods share a face, such
// as idle_Smile and move_Smile, so the state's name is compared as well. Neighbouring rows must
// differ, since a repeated trigger is not sent on.
const MoodCase kMoods[] = {
    {TRIGGER::idle_Normal, "eyes_open", "mouth_normal"},   {TRIGGER::idle_Smile, "eyes_open", "mouth_smile"},
    {TRIGGER::idle_Happy, "eyes_happy", "mouth_smile"},    {TRIGGER::idle_Sad, "eyes_sad", "mouth_sad"},
    {TRIGGER::idle_Doing, "eyes_surprised", "mouth_open"}, {TRIGGER::move_Smile, "eyes_open", "mouth_smile"},
    {TRIGGER::move_Sad, "eyes_sad", "mouth_sad"},          {TRIGGER::Wonder, "eyes_surprised", "mouth_open"},
};

TEST_F(ShippedCar, EachTriggerEntersItsStateAndShowsItsFace) {
  Make(1);
  Frames(1);
  EXPECT_EQ(State(), "idle_x") << "a fresh car starts in the neutral mood";
  for (const MoodCase& c : kMoods) {
    const std::string name(NCar_Animation::GetName(c.trigger));
    SCOPED_TRACE(name);
    anim->SetTrigger(c.trigger);
    Frames(1);
    EXPECT_EQ(State(), name);
    EXPECT_EQ(Eyes(), c.eyes);
    EXPECT_EQ(Mouth(), c.mouth);
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// Every car plays its own clips: the face frames come from its own sprite folder.
struct EachShippedCar : ShippedCar, ::testing::WithParamInterface<int> {};

TEST_P(EachShippedCar, SadMoodShowsTheCarsOwnSadFace) {
  const int n = GetParam();
  Make(n);
  EXPECT_EQ(animator()->GetCurrentAnimatorClipInfo(0).at(0).clip,
            AnimationAssets::LoadClip("Animation/car_" + std::to_string(n) + "/idle_x"));
  anim->SetTrigger(TRIGGER::idle_Sad);
  Frames(1);
  const std::string folder = "Sprites/Cars/car_" + std::to_string(n) + "/";
  // The sprite objects are compared, not their names: "eyes_sad" is used in each car's folder, so
  // the name would not reveal another car's face.
  EXPECT_EQ(Renderer("Body/Face/Eyes")->sprite, engine::Resources::Load<engine::Sprite>(folder + "eyes_sad"));
  EXPECT_EQ(Renderer("Body/Face/Mouth")->sprite, engine::Resources::Load<engine::Sprite>(folder + "mouth_sad"));
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// Range leaves out its end, so this covers cars 1 to 8 and names the cases car_1 to car_8.
INSTANTIATE_TEST_SUITE_P(Shipped, EachShippedCar, ::testing::Range(1, 9),
                         [](const auto& info) { return "car_" + std::to_string(info.param); });

TEST_F(ShippedCar, OwnClipsApplyOnlyAfterTheirAsynchronousLoad) {
  Make(2, /*waitForClips=*/false);
  const auto shared = AnimationAssets::LoadClip("Animation/Car/idle_x");
  const auto own = AnimationAssets::LoadClip("Animation/car_2/idle_x");
  // Two null clips would compare equal, and the checks below could then not tell shared from own.
  ASSERT_TRUE(shared && own);
  Frames(1);
  EXPECT_FALSE(anim->isCachingDone()) << "the loads finish on a later frame than the request";
  EXPECT_EQ(animator()->GetCurrentAnimatorClipInfo(0).at(0).clip, shared);
  EXPECT_EQ(Renderer("Body/Face/Eyes")->sprite,
            engine::Resources::Load<engine::Sprite>("Sprites/Cars/car_2/eyes_open"))
      << "the shared clips leave the car's own face alone until its clips arrive";
  WaitForClips(*this, anim);
  ASSERT_TRUE(anim->isCachingDone());
  EXPECT_EQ(State(), "idle_x") << "the swap keeps the state";
  EXPECT_EQ(animator()->GetCurrentAnimatorClipInfo(0).at(0).clip, own);
  // Nine is idle_x plus the eight moods of kMoods. The loop then looks each clip up by name in
  // car_2's folder, so a shared clip left behind would show.
  EXPECT_EQ(animator()->runtimeAnimatorController()->animationClips().size(), 9u);
  for (const auto& clip : animator()->runtimeAnimatorController()->animationClips())
    EXPECT_EQ(clip, AnimationAssets::LoadClip("Animation/car_2/" + clip->name())) << clip->name();
}

TEST_F(ShippedCar, WonderPlaysOnceAndReturnsToTheMoodBefore) {
  Make(1);
  anim->SetTrigger(TRIGGER::idle_Smile);
  Frames(1);
  anim->SetWonder();
  Frames(1);
  EXPECT_EQ(State(), "Wonder");
  EXPECT_EQ(Eyes(), "eyes_surprised");
  EXPECT_EQ(Mouth(), "mouth_open");
  // With the frame before it this is 61 frames, about 1.02 s; the next wait brings it to 76, about
  // 1.27 s, just past the clip's 1.2 s.
  RunFor(1.0);
  EXPECT_EQ(State(), "Wonder") << "the shipped Wonder lasts 1.2 s";
  RunFor(0.25);
  EXPECT_EQ(State(), "idle_Smile");
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::idle_Smile);
  EXPECT_EQ(Eyes(), "eyes_open");
  EXPECT_EQ(Mouth(), "mouth_smile");
  RunFor(2.0);
  EXPECT_EQ(State(), "idle_Smile") << "Wonder plays once";
}

TEST_F(ShippedCar, ParkedBeforeItsClipsArriveTheCarLoadsThemWhenShownAgain) {
  Make(3, /*waitForClips=*/false);
  // The car is parked before its first frame, and ten frames do not complete its loading. Showing
  // it again is enough to get the clips; the test makes no second Init call.
  go->SetActive(false);
  Frames(10);
  EXPECT_FALSE(anim->isCachingDone());
  go->SetActive(true);
  WaitForClips(*this, anim);
  EXPECT_TRUE(anim->isCachingDone());
  EXPECT_EQ(animator()->GetCurrentAnimatorClipInfo(0).at(0).clip, AnimationAssets::LoadClip("Animation/car_3/idle_x"));
}

// ---------------------------------------------------------------------------------------------------------
// Edge cases on a small state machine: states A-like moods with clips of known lengths.

struct SmallMachine : CarAnimationWorld {
  GameObject* go = nullptr;
  NCar_General* car = nullptr;
  NCar_Animation* anim = nullptr;
  engine::Animator* animator = nullptr;

  // Builds a clip's JSON with one curve that moves x from 0 to 1. The length is written twice, as
  // "length" and as the last key's time, so the curve ends with the clip: 2.0f gives 2.000000 in
  // both.
  static std::string Clip(const std::string& name, float length, bool loop) {
    return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [)" +
           std::to_string(length) + R"(, 1]]}]})";
  }
  // A machine with every mood trigger; "Wonder" only when withWonder.
  void Make(int carId, bool withWonder = true) {
    AnimationAssets::SetRoot(::testing::TempDir() + "/no-car-clips");  // only what the test puts in the cache
    std::string states, triggers, transitions;
    // The loop relies on the trigger values running without gaps from 0 to Wonder; a trigger added
    // after Wonder would get no state here.
    for (int t = 0; t <= static_cast<int>(TRIGGER::Wonder); ++t) {
      const std::string name(NCar_Animation::GetName(static_cast<TRIGGER>(t)));
      if (name == "Wonder" && !withWonder) continue;
      const bool wonder = name == "Wonder";
      // Moods loop over 2 s, while Wonder plays for 1 s without looping; the waits in the tests
      // below are worked out from these lengths.
      AnimationAssets::ClipFromText("Shared/" + name, Clip(name, wonder ? 1.0f : 2.0f, !wonder));
      // Taken before states grows, so all three lists get no comma before their first entry and
      // one before each later entry.
      const std::string sep = states.empty() ? "" : ", ";
      states += sep + R"({"name": ")" + name + R"(", "clip": "Shared/)" + name + R"("})";
      triggers += sep + '"' + name + '"';
      transitions += sep + R"({"from": "*", "to": ")" + name + R"(", "trigger": ")" + name + R"("})";
    }
    auto controller = AnimationAssets::ControllerFromText(
        "Shared/Car", R"({"name": "Car", "triggers": [)" + triggers + R"(], "states": [)" + states +
                          R"(], "transitions": [)" + transitions + "]}");
    ASSERT_TRUE(controller) << log.text();
    go = GameObject::Create("Car");
    animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    car = go->AddComponent<NCar_General>();
    car->carId = carId;
    anim = go->AddComponent<NCar_Animation>();
    // These links are made by hand, as there is no template to hold them. Init is not called here,
    // so a test keeps the shared clips unless it calls Init itself.
    anim->carAnimator = animator;
    car->script_Animation = anim;
  }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  float StateTime() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

TEST_F(SmallMachine, TheSameTriggerTwiceInARowReachesTheAnimatorOnce) {
  Make(0);
  anim->SetTrigger(TRIGGER::move_Smile);
  // The trigger stays set until the animator takes it during a tick, so reading it right after
  // SetTrigger shows whether the call got through.
  EXPECT_TRUE(animator->IsTriggerSet("move_Smile"));
  RunFor(0.5);
  ASSERT_EQ(State(), "move_Smile");
  const float before = StateTime();
  anim->SetTrigger(TRIGGER::move_Smile);
  EXPECT_FALSE(animator->IsTriggerSet("move_Smile")) << "a second trigger would restart the mood";
  Frames(1);
  // A restart would put the time back near 0; instead it goes on from about 0.25, which is 0.5 s
  // of a 2 s clip.
  EXPECT_GT(StateTime(), before);
}

TEST_F(SmallMachine, WonderWhileWonderIsCurrentDoesNotRestartTheTimer) {
  Make(0);
  anim->SetTrigger(TRIGGER::idle_Sad);
  Frames(1);
  anim->SetWonder();
  RunFor(0.6);
  // Had this call restarted the timer, the return would come at 0.6 + 1 = 1.6 s, and the check at
  // 1.1 s would still find Wonder.
  anim->SetWonder();
  EXPECT_FALSE(animator->IsTriggerSet("Wonder"));
  RunFor(0.5);  // 1.1 s after the first Wonder, whose clip lasts 1 s
  EXPECT_EQ(State(), "idle_Sad");
}

TEST_F(SmallMachine, AMoodSentDuringWonderIsOverriddenByTheReturn) {
  Make(0);
  anim->SetTrigger(TRIGGER::idle_Sad);
  Frames(1);
  anim->SetWonder();
  RunFor(0.3);
  anim->SetTrigger(TRIGGER::idle_Happy);
  Frames(1);
  EXPECT_EQ(State(), "idle_Happy");
  // 0.3 s, one frame and 0.8 s make about 1.12 s, past the 1 s Wonder, so its return has fired
  // although another mood was showing.
  RunFor(0.8);
  EXPECT_EQ(State(), "idle_Sad") << "the return restores the mood from before the Wonder";
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::idle_Sad);
}

// A second Wonder after such a mood keeps the first one's remembered mood, and its return is counted from
// the second Wonder, so the first timer cannot cut it short.
TEST_F(SmallMachine, ASecondWonderAfterAnInterruptionReturnsAfterItsOwnLength) {
  Make(0);
  anim->SetTrigger(TRIGGER::idle_Sad);
  Frames(1);
  anim->SetWonder();
  RunFor(0.3);
  anim->SetTrigger(TRIGGER::idle_Happy);
  RunFor(0.3);
  anim->SetWonder();
  // The first timer would have fired at 1.0 s and the second fires at 0.6 + 1 = 1.6 s, so Wonder
  // must hold at 1.2 s and be over at 1.7 s. idle_Sad comes back, not idle_Happy.
  RunFor(0.6);  // 1.2 s after the first Wonder
  EXPECT_EQ(State(), "Wonder");
  RunFor(0.5);
  EXPECT_EQ(State(), "idle_Sad");
}

TEST_F(SmallMachine, WithoutAWonderClipTheReturnComesAfterOneFrame) {
  Make(0, /*withWonder=*/false);
  anim->SetTrigger(TRIGGER::idle_Smile);
  Frames(1);
  anim->SetWonder();
  // Wonder is recorded as the current mood even though this machine has no such trigger; with no
  // clip length to wait for, the next frame brings the return.
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::Wonder);
  Frames(1);
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::idle_Smile);
  Frames(1);
  EXPECT_EQ(State(), "idle_Smile");
}

TEST_F(SmallMachine, ParkingResetsTheMoodSoTheNextTriggerReachesTheAnimator) {
  Make(0);
  anim->SetTrigger(TRIGGER::move_Smile);
  Frames(1);
  go->SetActive(false);
  // Parking resets the remembered trigger at once. Left at move_Smile, it would make the later
  // SetTrigger look like a repeat, and the car would stay in idle_x.
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::idle_x);
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(State(), "idle_x") << "the animator forgot its state";
  anim->SetTrigger(TRIGGER::move_Smile);
  Frames(1);
  EXPECT_EQ(State(), "move_Smile");
}

// Parked in the middle of a Wonder, the car's timed return dies; the next Wonder must remember the mood of
// its own time, not the reset one.
TEST_F(SmallMachine, AWonderCutOffByParkingLeavesNoStaleReturnBehind) {
  Make(0);
  // This Wonder starts from idle_x. If that stayed remembered, the second Wonder would return to
  // idle_x and not to move_Smile; 1.2 s is enough for its 1 s clip to end.
  anim->SetWonder();
  RunFor(0.3);
  go->SetActive(false);
  go->SetActive(true);
  anim->SetTrigger(TRIGGER::move_Smile);
  Frames(1);
  anim->SetWonder();
  RunFor(1.2);
  EXPECT_EQ(State(), "move_Smile");
}

TEST_F(SmallMachine, CachingForCarZeroUsesFolderOneAndKeepsSharedClipsItLacks) {
  Make(0);
  // The clips go straight into the cache, as the root holds none. car_1 gets two of the nine, and
  // the one under car_0 is a decoy that must not be picked up.
  AnimationAssets::ClipFromText("Animation/car_1/idle_x", Clip("idle_x", 3.0f, true));
  AnimationAssets::ClipFromText("Animation/car_1/Wonder", Clip("Wonder", 0.5f, false));
  AnimationAssets::ClipFromText("Animation/car_0/idle_Sad", Clip("idle_Sad", 3.0f, true));
  car->Init();
  WaitForClips(*this, anim);
  ASSERT_TRUE(anim->isCachingDone());
  const auto& controller = *animator->runtimeAnimatorController();
  auto clipOf = [&](const std::string& state) {
    for (const auto& s : controller.stateMachine()->states())
      if (s.name == state) return controller.ClipFor(s);
    return engine::AnimationClipRef{};
  };
  EXPECT_EQ(clipOf("idle_x"), AnimationAssets::LoadClip("Animation/car_1/idle_x"));
  EXPECT_EQ(clipOf("Wonder"), AnimationAssets::LoadClip("Animation/car_1/Wonder"));
  EXPECT_EQ(clipOf("idle_Sad"), AnimationAssets::LoadClip("Shared/idle_Sad")) << "car_0 is nobody's folder";
  EXPECT_TRUE(log.Contains("Animation/car_1/move_Sad")) << "a clip the car lacks is logged: " << log.text();

  // The timed return now follows the car's own Wonder (0.5 s).
  anim->SetTrigger(TRIGGER::idle_Happy);
  Frames(1);
  anim->SetWonder();
  // By 0.6 s the car's own 0.5 s Wonder is over; the shared 1 s clip would still be playing.
  RunFor(0.6);
  EXPECT_EQ(State(), "idle_Happy");
}

TEST_F(SmallMachine, CachingRunsOnce) {
  Make(0);
  car->Init();
  WaitForClips(*this, anim);
  ASSERT_TRUE(anim->isCachingDone());
  const auto controller = animator->runtimeAnimatorController();
  // The routine is started a second time by hand. The controller is compared by identity, so a
  // newly installed one would show even if its clips were the same.
  anim->StartRoutine("again", anim->CacheAnimationClips(0));
  Frames(5);
  EXPECT_EQ(animator->runtimeAnimatorController(), controller);
}

TEST_F(CarAnimationWorld, ACarWithoutAnAnimatorWarnsAndIgnoresMoods) {
  GameObject* go = GameObject::Create("Car");
  auto* car = go->AddComponent<NCar_General>();
  auto* anim = go->AddComponent<NCar_Animation>();
  car->script_Animation = anim;
  car->Init();
  // With no animator the moods are still recorded: the Wonder has no clip to time it, so within
  // three frames idle_Sad is current again. Caching stays undone, which is why this test does not
  // call WaitForClips.
  anim->SetTrigger(TRIGGER::idle_Sad);
  anim->SetWonder();
  Frames(3);
  EXPECT_TRUE(log.Contains("no animator")) << log.text();
  EXPECT_EQ(anim->currentTrigger(), TRIGGER::idle_Sad);
  EXPECT_FALSE(anim->isCachingDone());
}

}  // namespace
