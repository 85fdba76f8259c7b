// One frame over many updating objects, and instantiating a template, each against the same work done by hand.
#include <benchmark/benchmark.h>

#include <string>

#include "common/RatioMain.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"

using namespace engine;

namespace {

// The smallest component with an Update of its own, so that the frame benchmark measures the cost
// of the engine around it.
struct Spinner : Component {
  float angle = 0;
  float speed = 1;
  // Uses a fixed step instead of asking for the frame time, so the work is the same when the
  // baseline calls it without a frame.
  void Update() override { angle += speed * 0.016f; }
};

constexpr int kObjects = 10000;

// (Not "p" + std::to_string(i): g++ 12 warns falsely about that form, -Wrestrict.)
std::string Numbered(const char* prefix, int i) {
  std::string s(prefix);
  s += std::to_string(i);
  return s;
}

void BM_FrameOf10kUpdatingObjects(benchmark::State& state) {
  World world;
  for (int i = 0; i < kObjects; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  // Gets first-frame work out of the way before timing starts.
  world.Tick(0.016);
  for (auto _ : state) world.Tick(0.016);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOf10kUpdatingObjects);

// The floor: the same virtual Update calls over a plain array, nothing else of a frame.
void BM_Baseline10kVirtualUpdates(benchmark::State& state) {
  World world;
  std::vector<Component*> list;
  // The objects are made as in the frame benchmark, but this world is never ticked; the loop below
  // calls Update through the base pointer, keeping the virtual call.
  for (int i = 0; i < kObjects; ++i) list.push_back(GameObject::Create("o")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Baseline10kVirtualUpdates);

// Builds the text by hand: a comma goes before each entry except the first, and each level closes
// its own list and object. The root names no speed and so keeps the default of 1.
std::string FiftyObjectTemplate() {
  // A root with 7 panels of 7 children each (57 objects), every one with a component.
  std::string out = R"({"name": "root", "components": [{"type": "Spinner"}], "children": [)";
  for (int p = 0; p < 7; ++p) {
    if (p) out += ',';
    out += R"({"name": "p)";
    out += std::to_string(p);
    out += R"(", "components": [{"type": "Spinner", "speed": 1}], "children": [)";
    for (int c = 0; c < 7; ++c) {
      if (c) out += ',';
      out += R"({"name": "i)";
      out += std::to_string(c);
      out += R"(", "position": [1, 2, 0], "components": [{"type": "Spinner", "speed": 2}]})";
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  // Must come before the load, since the template text names its components by this string.
  TemplateRegistry::Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
  World world;
  TemplateRef t = TemplateLibrary::LoadFromText("Bench/Fifty", FiftyObjectTemplate());
  // 1 root + 7 panels + 49 items = 57. After SkipWithError the timing loop does not run, so a
  // failed load never reaches Instantiate.
  if (!t || t->objectCount() != 57) state.SkipWithError("template did not load");
  for (auto _ : state) {
    GameObject* go = Instantiate(t);
    // Only creation is timed. The tree is destroyed at once so that objects do not pile up between
    // iterations; the baseline pauses in the same way, so both pay the same timer overhead.
    state.PauseTiming();
    DestroyImmediate(go);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate50ObjectTemplate);

// The same tree built by hand in code.
void BM_Baseline50ObjectsByHand(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    GameObject* root = GameObject::Create("root");
    // Inactive while it is being built, so the tree comes alive in one go at SetActive(true)
    // instead of object by object.
    root->SetActive(false);
    root->AddComponent<Spinner>();
    for (int p = 0; p < 7; ++p) {
      // Names, positions and speeds repeat those in FiftyObjectTemplate; a change there must be
      // made here too, or the ratio compares different trees.
      GameObject* panel = GameObject::Create(Numbered("p", p), root->transform());
      panel->AddComponent<Spinner>()->speed = 1;
      for (int c = 0; c < 7; ++c) {
        GameObject* item = GameObject::Create(Numbered("i", c), panel->transform());
        item->transform()->SetLocalPosition({1, 2, 0});
        item->AddComponent<Spinner>()->speed = 2;
      }
    }
    root->SetActive(true);
    state.PauseTiming();
    DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Baseline50ObjectsByHand);

}  // namespace

// Each pair is the engine's way first and the handwritten work second, so 1.0 would mean no
// overhead.
LAVIMO_BENCH_RATIOS({"BM_FrameOf10kUpdatingObjects", "BM_Baseline10kVirtualUpdates"},
                    {"BM_Instantiate50ObjectTemplate", "BM_Baseline50ObjectsByHand"})
