// The game binary: window (or an off-screen picture when headless), stored preferences, scenes, the frame loop.
#include <chrono>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CarViewer.h"
#include "app/AdsDemo.h"
#include "app/OwnAdsDemo.h"
#include "app/DecorDemo.h"
#include "app/DemoMover.h"
#include "app/Options.h"
#include "app/PainterDemo.h"
#include "app/RuntimeSetup.h"
#include "app/SceneLoader.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "plugins/service/ServicePlugins.h"
#include "service/center/BrumoCenter.h"
#include "service/net/BuildConfig.h"

namespace {

using engine::Application;
using engine::Log;

struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  float pixelScale = 1.0f;  // drawable pixels per window coordinate
  ~Display() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  void ReportSize() {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      pixelScale = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
      engine::Screen::NotifySize(w, h, 96.0f * pixelScale);
    }
  }
};

bool OpenDisplay(const app::Options& o, Display& d) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  d.window = SDL_CreateWindow("Lavimo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!d.window) {
    Log::Error(std::string("App: cannot open a window: ") + SDL_GetError());
    return false;
  }
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) {
    Log::Error(std::string("App: cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  d.ReportSize();
  return true;
}

// Platform events to input and to the runtime's application events; false when the app should end.
bool PumpEvents(Display& display) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    engine::FeedSdlEvent(e, display.pixelScale);
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::NotifyPause(false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: display.ReportSize(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: Application::NotifyPause(true); break;
          case SDL_WINDOWEVENT_RESTORED: Application::NotifyPause(false); break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return true;
}

void RegisterComponents() {
  app::RegisterRuntime();
  app::SceneLoader::Register();
  app::DemoMover::Register();
  app::DecorDemo::Register();
  app::AdsDemo::Register();
  app::OwnAdsDemo::Register();
  app::PainterDemo::Register();
  app::CarViewer::Register();
  plugins::RegisterDesktopDrawingPlugin();
  plugins::RegisterServicePlugin();
}

void AddScene(engine::World& world, int index, std::string path) {
  world.SetSceneBuilder(index, [path] {
    if (!engine::Instantiate(engine::TemplateLibrary::Load(path)))
      Log::Error("App: scene '" + path + "' could not be built; the screen stays empty");
  });
}

// How long the frames took (the frame's own work and the picture, not the wait for the frame rate), written
// at the end: the game must never wait for the network or the disk inside a frame.
void LogFrameTimes(std::vector<float> ms) {
  if (ms.empty()) return;
  const size_t longest = static_cast<size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
  const float longestMs = ms[longest];
  std::sort(ms.begin(), ms.end());
  char line[160];
  std::snprintf(line, sizeof line, "App: %zu frames, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms (frame %zu)",
                ms.size(), ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], longestMs, longest);
  Log::Info(line);
}

bool WantsScreenshot(const app::Options& o, int frame) {
  if (o.screenshotDir.empty()) return false;
  if (o.screenshotEvery > 0 && frame % o.screenshotEvery == 0) return true;
  for (int f : o.screenshotAt)
    if (f == frame) return true;
  return false;
}

void SaveScreenshot(const app::Options& o, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  std::error_code ec;
  std::filesystem::create_directories(o.screenshotDir, ec);
  engine::RenderSystem::Get().SavePng((std::filesystem::path(o.screenshotDir) / name).string());
}

int Run(const app::Options& options) {
  auto display = std::make_unique<Display>();
  if (!options.headless && !OpenDisplay(options, *display)) return 1;

  if (!options.serviceServer.empty())
    service::NetSettings::SetServer(options.serviceServer, options.serviceCa, options.serviceProbe);
  platform::SqlitePrefs prefs;
  platform::PlayerPrefs::Install(&prefs);
  if (options.seed) engine::Random::InitState(*options.seed);
  {
    char* base = SDL_GetBasePath();
    app::SetAssetRoot(app::ChooseAssetRoot(options.assets, base ? base : ""));
    SDL_free(base);
  }

  // Headless runs keep time with sound but make none.
  engine::AudioDevice::Open(options.headless ? engine::AudioMode::Silent : engine::AudioMode::Sound);
  engine::World world;
  if (options.headless) {
    engine::Screen::NotifySize(options.width, options.height);
    if (!engine::RenderSystem::Get().CreateOffscreenTarget(options.width, options.height)) return 1;
  } else {
    engine::RenderSystem::Get().SetWindowTarget(display->renderer);
  }
  RegisterComponents();
  AddScene(world, 0, "Scenes/Boot");
  AddScene(world, 1, options.scene.empty() ? "Scenes/Game" : "Scenes/" + options.scene);
  // The game starts at the boot scene; a scene shown by name (a demo) starts by itself, without the service layer.
  world.LoadScene(options.scene.empty() ? 0 : 1);
  if (!options.touches.empty()) engine::TouchScript::Load(options.touches).Play();

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool screenSaverOff = false;
  std::vector<float> frameMs;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (!PumpEvents(*display) || Application::isQuitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double realDt = static_cast<double>(now - last) / frequency;
    last = now;
    world.Tick(options.fixedDt > 0 ? options.fixedDt : realDt);
    // A fixed-step run is the same every time: packaged files being read for the game arrive on the next frame,
    // however long the disk takes.
    if (options.fixedDt > 0) platform::HttpClient::WaitForLocalReads(std::chrono::seconds(2));
    if (WantsScreenshot(options, frame)) SaveScreenshot(options, frame);

    if (display->renderer) {
      SDL_RenderPresent(display->renderer);
      if (engine::Screen::neverSleep() != screenSaverOff) {
        screenSaverOff = engine::Screen::neverSleep();
        screenSaverOff ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
      }
    }
    // Without vsync (or headless in real time) hold the target frame rate; fixed-step runs go flat out unless
    // paced.
    const int fps = Application::targetFrameRate();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    frameMs.push_back(static_cast<float>(spent * 1000.0));
    if ((options.fixedDt <= 0 || options.paced) && fps > 0) {
      const double wait = 1.0 / fps - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  LogFrameTimes(std::move(frameMs));
  // Leaving the game, however it ends (the window closed, the back key on the menu, the frame limit), goes
  // through the centre's quit: the final session report is sent, and its answer waited for at most 2 s.
  service::BrumoCenter::FinishQuit(std::chrono::seconds(2));
  Application::NotifyQuit();
  world.DestroyAll();
  // Cached pictures hold device textures: release them while their renderer still exists.
  engine::TemplateLibrary::ClearCache();
  engine::Resources::ClearCache();
  engine::AnimationAssets::ClearCache();
  engine::AudioDevice::Close();
  platform::PlayerPrefs::Install(nullptr);
  return prefs.Save() || !prefs.persistent() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures are decoded and uploaded in blocks of megabytes: with a fixed threshold each such block is mapped on
  // its own and given back to the system when freed, not kept in the heap for later (docs/memory.md).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "lavimo: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  // Touches come as touches, not also as a synthesised mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER | (options->headless ? 0 : SDL_INIT_VIDEO);
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "lavimo: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  const int status = Run(*options);
  SDL_Quit();
  return status;
}
