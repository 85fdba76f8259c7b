// The frame cost of the game logic (one world tick, drawing aside) with the car viewer's car driving on the
// road with passing traffic: carrying a toy on every decor place with all their effectors running, against the
// same scene without toys, in the same run. Target: the whole frame's logic under 0.5 ms on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/CarViewer.h"
#include "app/RuntimeSetup.h"
#include "car/NC_DecorController.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/NCar_General.h"
#include "common/RatioMain.h"
#include "parallax/ParalaxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct DrivingScene {
  engine::World world;
  app::CarViewer* viewer = nullptr;
  int toys = 0;

  DrivingScene(int carId, bool withToys) {
    static bool registered = false;
    if (!registered) {
      registered = true;
      app::RegisterRuntime();
      app::CarViewer::Register();
      engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
    engine::Random::InitState(3);
    engine::GameObject* root = engine::Instantiate(engine::TemplateLibrary::Load("Scenes/CarViewer"));
    viewer = root ? root->GetComponent<app::CarViewer>() : nullptr;
    if (!viewer) return;
    // The viewer shows a car once the cars' pictures are cached (on a worker, some frames after start).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!viewer->IsReady() && std::chrono::steady_clock::now() < deadline) {
      world.Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    viewer->ShowCar(carId);
    if (!viewer->CurCar()) return;
    if (withToys) viewer->PutToys();
    viewer->SetDrive(true);
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // up to speed, smoke and traffic going
    if (car::NC_DecorController* decor = viewer->CurCar()->script_DecorController)
      for (const auto& c : decor->list_PointContainer)
        if (c)
          for (const auto& p : c->list_Points)
            if (p && p->ConnectItem()) ++toys;
  }
};

void Frame(benchmark::State& state, bool withToys) {
  DrivingScene scene(static_cast<int>(state.range(0)), withToys);
  if (!scene.viewer || !scene.viewer->CurCar()) {
    state.SkipWithError("the car viewer scene did not load");
    return;
  }
  for (auto _ : state) scene.world.Tick(kFrame);
  state.counters["toys"] = scene.toys;
  state.counters["road_speed"] = scene.viewer->script_Road ? scene.viewer->script_Road->CurrentSpeed() : 0;
  state.counters["objects"] = static_cast<double>(engine::World::Get().objectCount());
}

void BM_FrameDrivingWithToys(benchmark::State& state) { Frame(state, true); }
void BM_FrameDrivingWithoutToys(benchmark::State& state) { Frame(state, false); }

BENCHMARK(BM_FrameDrivingWithToys)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDrivingWithoutToys)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

LAVIMO_BENCH_RATIOS({"BM_FrameDrivingWithToys/0", "BM_FrameDrivingWithoutToys/0"})
