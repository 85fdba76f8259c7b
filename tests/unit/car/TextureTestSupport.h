// Helpers for the car's texture and drawing tests: pictures written as files, an HTTP client that serves a
// folder on a later frame and counts what it was asked for, a drawing client that writes its calls down, and a
// fixture with a catalogue and a texture cache over a scratch asset folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "car/DrawClient.h"
#include "car/NCar_General.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/http/HttpRequest.h"
#include "tests/common/TempFolder.h"
#include "touch/TouchComponents.h"
#include "view/objectSizeGetter.h"

namespace texture_test {

// A PNG file of w x h pixels, all of one colour (RGBA bytes).
inline void WritePng(const std::filesystem::path& file, int w, int h, uint32_t rgba = 0xFF3050E0u) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  const uint8_t bytes[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, bytes, 4);
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Serves "file://" addresses from disk on the next frame (through the main-thread dispatcher the world drains),
// as the desktop client does; a missing file is a network error. Counts every address asked for.
class FolderHttpClient final : public platform::IHttpClient {
 public:
  void Send(const std::shared_ptr<platform::HttpRequest>& request) override {
    const uint64_t id = Begin(*request, [](uint64_t) {});
    if (id == 0) return;
    ++asked[request->url()];
    std::weak_ptr<platform::HttpRequest> weak = request;
    engine::MainThreadDispatcher::Post([weak, id] {
      auto r = weak.lock();
      if (!r) return;
      platform::HttpResponse response;
      const std::string prefix = "file://";
      const std::string file = r->url().rfind(prefix, 0) == 0 ? r->url().substr(prefix.size()) : std::string();
      std::ifstream in(file, std::ios::binary);
      if (file.empty() || !in || !r->options.allowFiles) {
        response.result = platform::HttpResult::NetworkError;
        response.error = "couldn't read the file";
      } else {
        response.body.assign(std::istreambuf_iterator<char>(in), {});
      }
      Finish(*r, id, std::move(response));
    });
  }
  std::map<std::string, int> asked;
};

// One painter call: its name, its numbers and its texts in argument order.
struct Call {
  std::string name;
  std::vector<float> n;
  std::vector<std::string> s;
};

class RecordingDrawClient final : public car::DrawClientDummy {
 public:
  std::vector<Call> calls;

  void InitIndexScreen(float i) override { calls.push_back({"InitIndexScreen", {i}, {}}); }
  void InitBody(int x, int y, int w, int h, const std::string& b, const std::string& f, int handle) override {
    calls.push_back({"InitBody", {float(x), float(y), float(w), float(h), float(handle)}, {b, f}});
  }
  void InitWheel(int x, int y, int w, int h, const std::string& p, int handle) override {
    calls.push_back({"InitWheel", {float(x), float(y), float(w), float(h), float(handle)}, {p}});
  }
  void InitEyes(int x, int y, int w, int h, const std::string& b, const std::string& f, int handle) override {
    calls.push_back({"InitEyes", {float(x), float(y), float(w), float(h), float(handle)}, {b, f}});
  }
  void SetBodyPosition(int x, int y) override { calls.push_back({"SetBodyPosition", {float(x), float(y)}, {}}); }
  void SetWheelPosition(int x, int y, int n) override {
    calls.push_back({"SetWheelPosition", {float(x), float(y), float(n)}, {}});
  }
  void SetEyePosition(int x, int y, int n) override {
    calls.push_back({"SetEyePosition", {float(x), float(y), float(n)}, {}});
  }
  void SetWashingMode(const std::string& a, const std::string& b, const std::string& c, const std::string& d) override {
    calls.push_back({"SetWashingMode", {}, {a, b, c, d}});
  }
  void SetAutoWashingMode(const std::string& w) override { calls.push_back({"SetAutoWashingMode", {}, {w}}); }
  void SetPaintingMode(const std::string& f, engine::Color c) override {
    calls.push_back({"SetPaintingMode", {c.r, c.g, c.b, c.a}, {f}});
  }
  void SetWater(const std::string& w) override { calls.push_back({"SetWater", {}, {w}}); }
  void SetSticker(const std::string& p) override { calls.push_back({"SetSticker", {}, {p}}); }
  void SetTool(int t) override { calls.push_back({"SetTool", {float(t)}, {}}); }
  void SetColor(engine::Color c) override { calls.push_back({"SetColor", {c.r, c.g, c.b, c.a}, {}}); }
  void SetStrokeWidth(float w) override { calls.push_back({"SetStrokeWidth", {w}, {}}); }
  void DrawWater(float x, float y) override { calls.push_back({"DrawWater", {x, y}, {}}); }
  void TouchDown(float x, float y) override { calls.push_back({"TouchDown", {x, y}, {}}); }
  void TouchDragg(float x, float y) override { calls.push_back({"TouchDragg", {x, y}, {}}); }
  void TouchUp(float x, float y) override { calls.push_back({"TouchUp", {x, y}, {}}); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }
  // The last call of that name, or null.
  const Call* Last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
};

// Installs a recording client as the game's one drawing client for the fixture's life.
struct RecordingClientScope {
  RecordingDrawClient* client;
  RecordingClientScope() {
    auto owned = std::make_unique<RecordingDrawClient>();
    client = owned.get();
    car::DrawPlatform::SetClient(std::move(owned));
  }
  ~RecordingClientScope() { car::DrawPlatform::SetClient(nullptr); }
};

// A layer of a test car: its object name, the template's picture and the folder its cache entry is read from.
struct LayerSpec {
  std::string name, sprite, folder;
};

// A car whose root holds NCar_General and the texture controller, with one object per layer and a dirt layer.
inline engine::TemplateRef CarWithLayers(int id, const std::vector<LayerSpec>& layers) {
  std::string children;
  for (const LayerSpec& l : layers) {
    children += R"({"name": ")" + l.name + R"(", "components": [{"type": "SpriteRenderer", "sprite": ")" + l.sprite +
                R"("}, {"type": "NCar_Texture", "TextureFolder": ")" + l.folder + R"("}]},)";
  }
  children += R"({"name": "Dirt", "active": false, "components": [{"type": "SpriteRenderer"},
                  {"type": "NCar_Texture", "IsCanvas": true}]})";
  const std::string json = R"({"name": "Car_)" + std::to_string(id) + R"(", "components": [
      {"type": "NCar_General", "carId": )" + std::to_string(id) + R"(, "script_TextureController": {"ref": ""}},
      {"type": "NCar_TextureController"}], "children": [)" + children + "]}";
  return engine::TemplateLibrary::LoadFromText("Test/Car_" + std::to_string(id), json);
}

struct CacheFixture : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  test_support::TempFolder assets{"texcache"};
  std::shared_ptr<texture_test::FolderHttpClient> http = std::make_shared<FolderHttpClient>();
  car::NCarsManager* cars = nullptr;
  car::NTextureManager* cache = nullptr;
  int completions = 0;

  static void SetUpTestSuite() {
    engine::RegisterRenderComponents();
    touch::RegisterTouchComponents();
    shell::RegisterObjectSizeGetter();
    car::RegisterCarComponents();
  }
  void SetUp() override {
    engine::Resources::SetRoot(assets.path().string());
    engine::GameObject* controllers = engine::GameObject::Create("Controllers");
    cars = controllers->AddComponent<car::NCarsManager>();
    cars->Init();
    cache = controllers->AddComponent<car::NTextureManager>();
    cache->SetHttpClient(http);
    cache->OnCacheComplete = [this] { ++completions; };
  }
  void TearDown() override {
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    engine::MainThreadDispatcher::Clear();
  }

  void Picture(const std::string& relative, int w = 8, int h = 4) {
    WritePng(assets.path() / (relative + ".bytes"), w, h);
  }
  std::string Url(const std::string& relative) const { return "file://" + (assets.path() / relative).string(); }
  // Frames until the run count reaches `runs`; false if it does not within a generous number of frames.
  bool RunUntilComplete(int runs, bool realTime = false) {
    for (int frame = 0; frame < 600 && completions < runs; ++frame) {
      world.Tick(1.0 / 60);
      if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return completions == runs;
  }
  car::NCar_General* Car(int id) { return cars->GetCar(id, true); }
  engine::SpriteRenderer* Layer(car::NCar_General* car, const char* name) {
    return car->transform()->Find(name)->gameObject()->GetComponent<engine::SpriteRenderer>();
  }
};

}  // namespace texture_test
