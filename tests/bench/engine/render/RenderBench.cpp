// 2,000 sprites drawn through the engine against the same quads sent straight to SDL_RenderGeometry,
// and the per-frame cost of the touch path.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "common/RatioMain.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Times the engine's frame, a hand-written SDL equivalent and the input phase, each in its own
// World. The two drawing benchmarks share the image from MakeSprite and the grid from Place, and
// both shift 2,000 sprites by the same small step per frame, so their times can be set against
// each other. Setup stays outside the timed loops. The touch benchmark stands alone and draws
// nothing.
constexpr int kSprites = 2000;
constexpr int kWidth = 640, kHeight = 360;

SpritePtr MakeSprite() {
  std::vector<uint8_t> px(16 * 16 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    // The cast wraps at 256, so red climbs by 4 per pixel from 0 to 252 over four rows and then
    // starts again.
    px[i] = static_cast<uint8_t>(i);
    px[i + 1] = 200;
    px[i + 2] = 80;
    px[i + 3] = 255;
  }
  return Sprite::Create(Texture::FromPixels(16, 16, px.data(), 64), {0.5f, 0.5f}, 180.0f);  // 16 px on screen
}

// Fills 50 columns by 40 rows, with depths running through 0 to 6. Sprite 1999 is column 49, row
// 39, at about (1.632, 0.855) and depth 4.
Vector3 Place(int i) {
  return {-1.7f + 3.4f * static_cast<float>(i % 50) / 50.0f, -0.9f + 1.8f * static_cast<float>(i / 50) / 40.0f,
          static_cast<float>(i % 7)};
}

void BM_Engine2000Sprites(benchmark::State& state) {
  World world;
  Screen::NotifySize(kWidth, kHeight);
  RenderSystem& rs = RenderSystem::Get();
  rs.CreateOffscreenTarget(kWidth, kHeight);
  GameObject* cam = GameObject::Create("camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  SpritePtr sprite = MakeSprite();
  // Gathered during setup so that the timed loop spends no time looking transforms up.
  std::vector<Transform*> transforms;
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("s");
    go->transform()->SetPosition(Place(i));
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    transforms.push_back(go->transform());
  }
  int frame = 0;
  for (auto _ : state) {
    // Every sprite moves each frame, as in a scrolling landscape.
    const float dx = (frame++ & 1) ? 0.001f : -0.001f;
    // The step is -0.001 on the first frame and +0.001 on the next, so the sprites swing about
    // their places instead of drifting off screen in a long run.
    for (Transform* t : transforms) t->SetLocalPosition(t->localPosition() + Vector3(dx, 0, 0));
    rs.Render();
  }
  state.counters["drawCalls"] = rs.lastDrawCalls();
}
BENCHMARK(BM_Engine2000Sprites)->Unit(benchmark::kMicrosecond);

// The same quads, computed from the same positions and sent in one call per frame.
void BM_Raw2000Quads(benchmark::State& state) {
  World world;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SpritePtr sprite = MakeSprite();
  SDL_Texture* tex = sprite->texture()->Native(renderer);
  std::vector<Vector3> positions;
  for (int i = 0; i < kSprites; ++i) positions.push_back(Place(i));
  std::vector<SDL_Vertex> v(kSprites * 4);
  std::vector<int> idx;
  // Two triangles per quad share four vertices: quad 1 gives 4, 5, 6, 4, 6, 7.
  for (int i = 0; i < kSprites; ++i)
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(i * 4 + k);
  const float scale = kHeight / 2.0f, half = 8.0f;
  int frame = 0;
  for (auto _ : state) {
    const float dx = (frame++ & 1) ? 0.001f : -0.001f;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kSprites; ++i) {
      positions[i].x += dx;
      // World y points up and SDL's y points down, hence the minus. At 180 pixels per unit, (-1.7,
      // -0.9) lands on pixel (14, 342).
      const float x = kWidth / 2.0f + positions[i].x * scale, y = kHeight / 2.0f - positions[i].y * scale;
      const SDL_Color c{255, 255, 255, 255};
      v[i * 4 + 0] = {{x - half, y + half}, c, {0, 1}};
      v[i * 4 + 1] = {{x + half, y + half}, c, {1, 1}};
      v[i * 4 + 2] = {{x + half, y - half}, c, {1, 0}};
      v[i * 4 + 3] = {{x - half, y - half}, c, {0, 0}};
    }
    SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    // SDL may queue render commands, so the flush makes the drawing happen inside the timed
    // iteration.
    SDL_RenderFlush(renderer);
  }
  // The sprite's texture was obtained for this renderer, so the reference is dropped first. The
  // surface goes last because the renderer draws into it.
  sprite.reset();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_Raw2000Quads)->Unit(benchmark::kMicrosecond);

// Input phase with two fingers down and moving: what the touch path costs every frame.
void BM_TouchPathPerFrame(benchmark::State& state) {
  World world;
  InputSystem& input = Input::system();
  input.QueuePointer({PointerEvent::Kind::Down, 0, {100, 100}});
  input.QueuePointer({PointerEvent::Kind::Down, 1, {300, 100}});
  // Takes in both Down events before timing starts, so the loop measures only moves.
  input.BeginFrame();
  float x = 100;
  for (auto _ : state) {
    x += 1;
    input.QueuePointer({PointerEvent::Kind::Move, 0, {x, 100}});
    input.QueuePointer({PointerEvent::Kind::Move, 1, {x + 200, 100}});
    input.BeginFrame();
    benchmark::DoNotOptimize(input.touches().data());
  }
}
BENCHMARK(BM_TouchPathPerFrame);

}  // namespace

LAVIMO_BENCH_RATIOS({"BM_Engine2000Sprites", "BM_Raw2000Quads"})
