// The game-logic cost of the workshop's busiest frames (one world tick, drawing aside): the shipped game scene
// in the washing visit, the dirty car standing in the room, a hand tool held by a finger and dragged to and fro
// over the body, so its particles fly, its sound loops and the car painter washes the body's pixels under it.
// Each tool with a toy on every decor place of the car, against the same frame without toys, in the same run.
// Target: the whole frame's logic under 0.5 ms on one core.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/RuntimeSetup.h"
#include "car/ConfigGames.h"
#include "car/DrawClient.h"
#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureGroup.h"
#include "common/RatioMain.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_Action_Washing.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "plugins/service/ServicePlugins.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/ObjectAnimation.h"

namespace {

using levels::workshop::Workshop_Action_Washing;
using levels::workshop::Workshop_General;
using levels::workshop::Workshop_Tool_General;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kToyFolder = "Templates/Decor";
const char* const kToolNames[] = {"wisp", "sprayer", "brush"};

// The first toy template of the folder for each kind of decor place.
engine::TemplateRef ToyFor(car::NC_DecorItem::DECOR_TYPE kind) {
  const std::string name(car::DecorTypeName(kind));
  for (const std::string& path : engine::Resources::ListFolder(kToyFolder, {".json"})) {
    engine::TemplateRef t = engine::TemplateLibrary::Load(path);
    const engine::JsonView type = t ? t->RootField("decorType") : engine::JsonView();
    if ((type.isString() && type.asString() == name) ||
        (type.isInteger() && type.asInteger() == static_cast<long long>(kind)))
      return t;
  }
  return nullptr;
}

struct WorkshopScene {
  engine::World world;
  platform::MemoryPrefs prefs;
  Workshop_Action_Washing* washing = nullptr;
  car::NCar_General* car = nullptr;
  Workshop_Tool_General* tool = nullptr;
  std::vector<engine::Vector2> path;  // the finger's screen points, one a frame, to and fro over the body
  int toys = 0;
  std::string error;

  static void RegisterOnce() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::AudioDevice::Open(engine::AudioMode::Silent);
    app::RegisterRuntime();
    plugins::RegisterServicePlugin();
    plugins::RegisterDesktopDrawingPlugin();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Frames (with a moment of real time for the worker that reads the car pictures) until done or maxFrames.
  template <class F>
  bool FramesUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Finger(engine::PointerEvent::Kind kind, engine::Vector2 screen) {
    engine::Input::system().QueuePointer({kind, 0, screen});
  }
  static engine::Vector2 Screen(engine::Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world).xy(); }

  WorkshopScene(int toolIndex, bool withToys) {
    RegisterOnce();
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
    platform::PlayerPrefs::Install(&prefs);
    engine::Screen::NotifySize(1280, 720);
    engine::Random::InitState(5);
    car::ConfigGames::selectedCarID = 0;
    car::DrawPlatform::SetClient(nullptr);  // the car of this scene makes its own painter
    if (!engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game"))) {
      error = "the game scene did not load";
      return;
    }
    shell::LevelPrefabController* levels = shell::LevelPrefabController::instance;
    levels->startFrom = levels->levelType = shell::LEVEL_TYPE::Workshop;
    shell::LevelPrefabController::prevLevelType = shell::LEVEL_TYPE::Introduction;  // from the road: washing
    const bool arrived = FramesUntil(
        [this] {
          auto* level = dynamic_cast<Workshop_General*>(shell::GameMainClass::instance);
          washing = level ? dynamic_cast<Workshop_Action_Washing*>(level->script_Washing.get()) : nullptr;
          car = washing ? washing->CarGeneral() : nullptr;
          return car && !car->script_Move->IsMove() && washing->button_Brush &&
                 washing->button_Brush->ButtonState() == OBJECT_STATE::show;
        },
        1200);
    if (!arrived) {
      error = "the washing visit's car never stood in the room with its buttons";
      return;
    }
    // The road sets the painter up on the car coming from the menu and leaves it fully dirty.
    car->Init();
    car->InitDraw();
    car->script_Draw->SetDrawAlpha(1);
    if (withToys) PutToys();

    toolkit::ButtonGeneral* buttons[] = {washing->button_Wisp.get(), washing->button_Sprayer.get(),
                                         washing->button_Brush.get()};
    Workshop_Tool_General* tools[] = {washing->script_Wisp.get(), washing->script_Sprayer.get(),
                                      washing->script_Brush.get()};
    tool = tools[toolIndex];
    buttons[toolIndex]->OnClick_Complete();
    if (!FramesUntil([this] { return tool->script_ObjectAnimation->ObjectState() == OBJECT_STATE::show; }, 240)) {
      error = "the tool never came";
      return;
    }
    Frames(2);  // its touch object is listed

    // The finger takes the tool where it stands and carries its working point over the part it washes: the
    // body (the brush: a wheel), to and fro across it in two seconds.
    car::NC_Draw* draw = car->script_Draw->script_Draw;
    car::NCar_TextureGroup* part = toolIndex == 2 && !draw->list_Whells.empty() ? draw->list_Whells.front() : draw->body;
    const engine::Bounds b = part->Source()->GetComponent<engine::SpriteRenderer>()->bounds();
    const engine::Vector3 grip = tool->transform()->position();
    const engine::Vector3 tip = (tool->usingPoint ? tool->usingPoint : tool->transform())->position();
    const engine::Vector3 hold = grip - tip;
    Finger(engine::PointerEvent::Kind::Down, Screen(grip));
    Frames(1);
    const int steps = 120;
    for (int i = 0; i < steps; ++i) {
      const float phase = static_cast<float>(i) / steps * 6.2831853f;
      const engine::Vector3 over{b.center.x + 0.3f * b.extents.x * std::sin(phase),
                                 b.center.y + 0.25f * b.extents.y * std::sin(2 * phase), 0};
      path.push_back(Screen(over + hold));
    }
    for (int i = 0; i < 30; ++i) Step(i);  // from the tool's place onto the car: working, particles, sound
    if (!tool->IsWorking()) {
      const engine::Vector3 now = tool->transform()->position();
      char where[200];
      std::snprintf(where, sizeof where, " (grip %.2f %.2f, now %.2f %.2f, part %.2f %.2f)", grip.x, grip.y, now.x,
                    now.y, b.center.x, b.center.y);
      error = std::string("the ") + kToolNames[toolIndex] + " does not work over the car" + where;
    }
  }

  void Step(long frame) {
    Finger(engine::PointerEvent::Kind::Move, path[static_cast<size_t>(frame) % path.size()]);
    world.Tick(kFrame);
  }

  void PutToys() {
    car::NC_DecorController* decor = car->script_DecorController;
    if (!decor) return;
    for (const auto& container : decor->list_PointContainer) {
      engine::TemplateRef toy = container ? ToyFor(container->decorItem) : nullptr;
      if (!toy) continue;
      for (const auto& point : container->list_Points) {
        if (!point || point->ConnectItem()) continue;
        engine::GameObject* go = engine::Instantiate(toy, point->Spot());
        car::NC_DecorItem* item = go ? go->GetComponent<car::NC_DecorItem>() : nullptr;
        if (!item) continue;
        item->Root()->SetLocalPosition({0, 0, 0});
        if (decor->Connect(item)) ++toys;
        else engine::Destroy(go);
      }
    }
    Frames(30);  // the toys settle
  }

  ~WorkshopScene() {
    world.DestroyAll();
    car::DrawPlatform::SetClient(nullptr);
    engine::TemplateLibrary::ClearCache();
    engine::Resources::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
  }
};

void Frame(benchmark::State& state, bool withToys) {
  const int toolIndex = static_cast<int>(state.range(0));
  WorkshopScene scene(toolIndex, withToys);
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  // The painter's layers are uploaded once to a renderer of the bench's own, so that what is marked changed
  // afterwards is what the frames painted (nothing else draws them). Foam and water keep changing the body; the
  // brush's path is scrubbed clean in its first pass and changes nothing after it, though it is computed.
  car::NC_Draw* draw = scene.car->script_Draw->script_Draw;
  std::vector<engine::Texture*> layers;
  for (car::NCar_TextureGroup* part : draw->list_Whells)
    if (part && part->DirtTexture()) layers.push_back(part->DirtTexture().get());
  if (draw->body && draw->body->DirtTexture()) layers.push_back(draw->body->DirtTexture().get());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  for (engine::Texture* layer : layers) layer->Native(renderer);

  long frame = 30, working = 0;
  for (auto _ : state) {
    scene.Step(frame++);
    working += scene.tool->IsWorking() ? 1 : 0;
  }

  long painted = 0;
  for (engine::Texture* layer : layers) painted += static_cast<long>(layer->dirtyRect().width) * layer->dirtyRect().height;
  for (engine::Texture* layer : layers) layer->Native(renderer);  // before the renderer goes
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  state.counters["painted_px"] = static_cast<double>(painted);
  state.SetLabel(kToolNames[toolIndex]);
  state.counters["toys"] = scene.toys;
  state.counters["working"] = static_cast<double>(working) / std::max<long>(1, state.iterations());
  state.counters["particles"] = scene.tool->toolParticleSystem ? scene.tool->toolParticleSystem->particleCount() : 0;
  state.counters["sound"] = audio && audio->IsSoundPlay(scene.tool->soundType) ? 1 : 0;
  state.counters["objects"] = static_cast<double>(engine::World::Get().objectCount());
}

void BM_WorkshopToolWithToys(benchmark::State& state) { Frame(state, true); }
void BM_WorkshopToolWithoutToys(benchmark::State& state) { Frame(state, false); }

BENCHMARK(BM_WorkshopToolWithToys)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkshopToolWithoutToys)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

LAVIMO_BENCH_RATIOS({"BM_WorkshopToolWithToys/0", "BM_WorkshopToolWithoutToys/0"},
                    {"BM_WorkshopToolWithToys/1", "BM_WorkshopToolWithoutToys/1"},
                    {"BM_WorkshopToolWithToys/2", "BM_WorkshopToolWithoutToys/2"})
