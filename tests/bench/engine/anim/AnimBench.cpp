// A frame of 1,000 animated cars (a looping mood clip on each: body bob, squash and face frames) against the
// same curves evaluated and applied by hand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/RatioMain.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr int kCars = 1000;
constexpr float kStep = 0.016f;

// Stands in for the real sprite change; both benchmarks count into it.
int g_spritesSet = 0;

// The eyes close from 2.82 to 2.94, a blink of 0.12 s in each 3 s loop. The order of the two Body
// curves matters: the baseline picks them by index.
constexpr const char* kMood = R"({"name": "idle_Happy", "length": 3, "loop": true, "curves": [
    {"path": "Face/Eyes", "property": "sprite", "keys": [[0, "eyes_happy"], [2.82, "eyes_closed"], [2.94, "eyes_happy"]]},
    {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.3, 0.02], [0.6, 0], [0.9, 0.02], [1.2, 0],
        [1.5, 0.02], [1.8, 0], [2.1, 0.02], [2.4, 0], [2.7, 0.02], [3, 0]]},
    {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1.5, 1.04], [3, 1]]}]})";

// The child names must match the clip's paths, "Body" and "Face/Eyes", or the curves find nothing
// to move.
GameObject* MakeCar() {
  GameObject* car = GameObject::Create("Car");
  GameObject::Create("Body", car->transform());
  GameObject* face = GameObject::Create("Face", car->transform());
  GameObject::Create("Eyes", face->transform());
  return car;
}

void Prepare() {
  // The sprite property is bound to a counter, so the cars need no renderer and no pictures.
  AnimationBindings::RegisterSprite("SpriteRenderer.sprite", [](GameObject*, const std::string&) { ++g_spritesSet; });
  AnimationAssets::ClipFromText("Bench/idle_Happy", kMood);
  AnimationAssets::ControllerFromText(
      "Bench/Car", R"({"states": [{"name": "idle_Happy", "clip": "Bench/idle_Happy"}]})");
}

void BM_AnimatorFrameOf1kCars(benchmark::State& state) {
  Prepare();
  World world;
  for (int i = 0; i < kCars; ++i) {
    auto* animator = MakeCar()->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(AnimationAssets::LoadController("Bench/Car"));
    // Spreads the cars over 100 phases so that they do not all change face in the same frame: car
    // 250 starts at 0.5, which is 1.5 s into the clip.
    animator->Play("idle_Happy", 0, static_cast<float>(i % 100) / 100.0f);
  }
  // One tick ahead of the loop keeps first-frame work out of the measurement.
  world.Tick(kStep);
  for (auto _ : state) world.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_AnimatorFrameOf1kCars);

// The floor: the clip's own curves evaluated at each car's time and written to the transforms directly.
void BM_BaselineCurvesByHand1kCars(benchmark::State& state) {
  Prepare();
  World world;
  const AnimationClipRef clip = AnimationAssets::LoadClip("Bench/idle_Happy");
  // Index 0 is the bob and 1 the squash, in the order of the clip text. The sprite curve comes
  // first there but is held in a separate list, so it does not shift them.
  const AnimationCurve& bob = clip->curves()[0].curve;
  const AnimationCurve& squash = clip->curves()[1].curve;
  const auto& frames = clip->spriteCurves()[0].keys;
  struct Car {
    Transform* body;
    GameObject* eyes;
    double time;
    int frame;
  };
  std::vector<Car> cars;
  for (int i = 0; i < kCars; ++i) {
    GameObject* car = MakeCar();
    // Starts at the same phases as the animator's cars, here in seconds. Frame -1 matches no key,
    // so the first pass counts a sprite change for each car.
    cars.push_back({car->transform()->Find("Body"), car->transform()->Find("Face/Eyes")->gameObject(),
                    3.0 * (i % 100) / 100.0, -1});
  }
  for (auto _ : state) {
    for (Car& c : cars) {
      c.time += kStep;
      // Wraps the running time into the 3 s clip: car 99 starts at 2.97, and after two steps its
      // 3.002 becomes 0.002.
      const float t = static_cast<float>(std::fmod(c.time, 3.0));
      Vector3 p = c.body->localPosition();
      p.y = bob.Evaluate(t);
      c.body->SetLocalPosition(p);
      Vector3 s = c.body->localScale();
      s.y = squash.Evaluate(t);
      c.body->SetLocalScale(s);
      // Finds the last key at or before t: at 2.9 the scan passes 2.82, stops before 2.94 and
      // gives frame 1, the closed eyes.
      int frame = 0;
      while (frame + 1 < static_cast<int>(frames.size()) && frames[frame + 1].time <= t) ++frame;
      if (frame != c.frame) {
        c.frame = frame;
        ++g_spritesSet;
      }
    }
    // Makes the compiler treat the written memory as used, so it cannot drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_BaselineCurvesByHand1kCars);

}  // namespace

LAVIMO_BENCH_RATIOS({"BM_AnimatorFrameOf1kCars", "BM_BaselineCurvesByHand1kCars"})
