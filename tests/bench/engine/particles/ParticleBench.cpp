// 2,000 live particles: one frame of simulation and drawing, against the bare loop that moves them.
#include <benchmark/benchmark.h>

#include "common/RatioMain.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

void BM_Simulate2000Particles(benchmark::State& state) {
  World world;
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->maxParticles = 2000;
  // A lifetime of a million seconds is 62.5 million steps of 0.016 s, so no particle dies and the
  // count stays at 2,000 throughout.
  ps->startLifetime = {1e6f, 1e6f};
  ps->startSpeed = {0.5f, 1.5f};
  ps->gravity = 1;
  ps->Emit(2000);
  // Called directly, without a world tick, so nothing else of a frame is measured.
  for (auto _ : state) ps->Simulate(0.016f);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Simulate2000Particles);

void BM_BaselineMove2000Points(benchmark::State& state) {
  std::vector<Vector3> pos(2000), vel(2000, Vector3(0.3f, 1, 0));
  for (auto _ : state) {
    for (size_t i = 0; i < pos.size(); ++i) {
      // The same gravity of 1 unit per second squared over a 0.016 s step: velocity changes first,
      // then position moves with the new value.
      vel[i].y -= 0.016f;
      pos[i] += vel[i] * 0.016f;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BaselineMove2000Points);

// Times rendering alone: the loop neither ticks the world nor simulates, so the same 2,000
// particles are drawn each time.
void BM_Draw2000Particles(benchmark::State& state) {
  World world;
  // The screen size and the offscreen target are kept equal.
  Screen::NotifySize(640, 360);
  RenderSystem::Get().CreateOffscreenTarget(640, 360);
  GameObject* cam = GameObject::Create("camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->maxParticles = 2000;
  ps->startLifetime = {1e6f, 1e6f};
  ps->startSize = {0.02f, 0.05f};
  ps->shapeRadius = 0.8f;
  ps->startSpeed = {0, 0};
  ps->Emit(2000);
  for (auto _ : state) RenderSystem::Get().Render();
}
BENCHMARK(BM_Draw2000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace

// Drawing has no handwritten counterpart, so it is reported without a ratio.
LAVIMO_BENCH_RATIOS({"BM_Simulate2000Particles", "BM_BaselineMove2000Points"})
