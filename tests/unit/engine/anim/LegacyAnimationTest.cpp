/*
 * Tests the Animation component, which plays clips by name on its own object without a controller.
 * The fixture gives it a clip that runs once and a looping one, and the tests tick the world and
 * read the angle or height they produce. As with the Animator, the first tick after Play shows
 * time 0 and later ticks advance. The last test builds components from a template and checks that
 * its fields, curves included, arrive in them.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/anim/AnimationCurveField.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"

using namespace engine;

namespace {

// Shake: 0.5 s once, rotating z from 0 to 10 degrees. Spin: 1 s loop.
constexpr const char* kShake = R"({"length": 0.5, "curves": [
    {"property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 10]], "tangents": "linear"}]})";
// Moves y while Shake turns z, so a test can tell which clip touched the object. The curves have
// no "path" and so act on the object that carries the component.
constexpr const char* kSpin = R"({"length": 1, "wrapMode": "loop", "curves": [
    {"property": "localPosition.y", "keys": [[0, 0], [1, 1]], "tangents": "linear"}]})";

struct LegacyAnimationTest : animtest::AnimFixture {
  GameObject* tool = nullptr;
  Animation* anim = nullptr;
  void SetUp() override {
    WriteAsset("Tools/Shake", kShake);
    WriteAsset("Tools/Spin", kSpin);
    tool = GameObject::Create("Tool");
    anim = tool->AddComponent<Animation>();
    // Switched off so that each test decides when playback starts.
    anim->playAutomatically = false;
    // Play later takes only the last part of these paths, "Shake" or "Spin".
    anim->SetClipPaths({"Tools/Shake", "Tools/Spin"});
  }
  float angle() const { return tool->transform()->localEulerAngles().z; }
};

TEST_F(LegacyAnimationTest, PlaysAOnceClipToItsEndAndStops) {
  ASSERT_EQ(anim->GetClipCount(), 2);
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->Play("Shake"));
  EXPECT_TRUE(anim->IsPlaying("Shake"));
  EXPECT_FALSE(anim->IsPlaying("Spin"));
  world.Tick(0.1);
  // 0.25 s of 0.5 s is half of the 10 degrees.
  world.Tick(0.25);
  EXPECT_NEAR(angle(), 5.0f, 1e-3f);
  EXPECT_TRUE(anim->isPlaying());
  // Takes the clip to 0.75 s, past its end. The pose is held at the last key, 10 degrees, instead
  // of going on or jumping back.
  world.Tick(0.5);
  EXPECT_NEAR(angle(), 10.0f, 1e-3f) << "the last frame is shown";
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->IsPlaying("Shake"));
}

TEST_F(LegacyAnimationTest, StopKeepsThePoseAndPlayStartsOver) {
  anim->Play("Shake");
  world.Tick(0.1);
  // 0.2 / 0.5 · 10 = 4 degrees, the pose that has to survive Stop and a further tick.
  world.Tick(0.2);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  world.Tick(0.2);
  EXPECT_NEAR(angle(), 4.0f, 1e-3f) << "stopping does not move the object";
  anim->Play("Shake");
  world.Tick(0.1);
  EXPECT_NEAR(angle(), 0.0f, 1e-3f);
}

TEST_F(LegacyAnimationTest, PlayingAnotherClipStopsTheFirst) {
  anim->Play("Spin");
  world.Tick(0.1);
  world.Tick(0.25);
  // Takes effect at once: Spin already counts as stopped before the next tick. Its height stays at
  // the 0.25 it had reached.
  anim->Play("Shake");
  EXPECT_FALSE(anim->IsPlaying("Spin"));
  world.Tick(0.1);
  world.Tick(2.0);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(tool->transform()->localPosition().y, 0.25f, 1e-5f) << "spin no longer moves the object";
  LogCapture log;
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(LegacyAnimationTest, LoopingClipsKeepPlayingAndWrapModeOverridesTheClip) {
  anim->Play("Spin");
  world.Tick(0.1);
  // 1.25 s on a 1 s loop folds back to 0.25.
  world.Tick(1.25);
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  EXPECT_NEAR(tool->transform()->localPosition().y, 0.25f, 1e-5f);

  // Set before Play and stronger than the clip's own mode; Shake would otherwise stop at 0.5 s. At
  // 0.6 s it is 0.1 s into the way back: 10 − 2 = 8 degrees.
  anim->wrapMode = WrapMode::PingPong;
  anim->Play("Shake");
  world.Tick(0.1);
  world.Tick(0.6);  // 0.1 s on the way back
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(angle(), 8.0f, 1e-3f);
}

TEST_F(LegacyAnimationTest, PlaysAutomaticallyWhenEnabled) {
  GameObject* star = GameObject::Create("Star");
  // Inactive while the component is set up, so the clips are in place when activation starts them.
  // playAutomatically is left at its default, which has to be on for this.
  star->SetActive(false);
  auto* idle = star->AddComponent<Animation>();
  idle->SetClipPaths({"Tools/Spin"});
  EXPECT_FALSE(idle->isPlaying());
  star->SetActive(true);
  EXPECT_TRUE(idle->IsPlaying("Spin"));
  world.Tick(0.1);
  world.Tick(0.5);
  EXPECT_NEAR(star->transform()->localPosition().y, 0.5f, 1e-5f);
}

struct Pulse : Component {
  AnimationCurve touchDownCurve;
};

TEST_F(LegacyAnimationTest, TemplatesSetAnimatorAnimationAndCurveFields) {
  // The component types have to be registered before a template that names them is loaded.
  RegisterAnimationComponents();
  TemplateRegistry::Register<Pulse>("Pulse").Field("touchDownCurve", &Pulse::touchDownCurve);
  // The state is called idle but its clip is Spin; the template's override is keyed by the clip
  // name.
  WriteAsset("Shared/Car", R"({"triggers": ["go"], "states": [{"name": "idle", "clip": "Tools/Spin"}]})");
  WriteAsset("Animation/car_1/Spin", R"({"length": 1, "loop": true})");
  TemplateRef t = TemplateLibrary::LoadFromText("Tests/AnimatedThing", R"({
    "name": "Thing",
    "components": [
      {"type": "Animator", "controller": "Shared/Car", "overrides": {"Spin": "Animation/car_1/Spin"}, "speed": 2},
      {"type": "Animation", "clips": ["Tools/Shake"], "playAutomatically": false, "wrapMode": "loop"},
      {"type": "Pulse", "touchDownCurve": {"keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}}]})");
  ASSERT_NE(t, nullptr);
  GameObject* go = Instantiate(t);
  auto* animator = go->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->controllerPath(), "Shared/Car");
  EXPECT_FLOAT_EQ(animator->speed, 2.0f);
  EXPECT_TRUE(animator->HasState("idle"));
  // The override load has been asked for, but no frame has run to deliver it.
  EXPECT_TRUE(animator->overridesPending());
  auto* legacy = go->GetComponent<Animation>();
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->GetClipCount(), 1);
  EXPECT_FALSE(legacy->isPlaying());
  EXPECT_EQ(legacy->wrapMode, WrapMode::Loop);
  // Halfway between the keys at 0 and 0.5 with flat tangents, so half of the rise to 1.
  EXPECT_NEAR(go->GetComponent<Pulse>()->touchDownCurve.Evaluate(0.25f), 0.5f, 1e-5f);

  LogCapture log;
  // A curve error makes the whole template fail. The log joins the field name with the place
  // inside the curve.
  EXPECT_EQ(TemplateLibrary::LoadFromText("Tests/BadCurve", R"({"components": [
      {"type": "Pulse", "touchDownCurve": {"keys": [[0, "up"]]}}]})"),
            nullptr);
  EXPECT_TRUE(log.Contains("field 'touchDownCurve'")) << log.text();
  EXPECT_TRUE(log.Contains("keys[0][1]: expected a number")) << log.text();
}

}  // namespace
