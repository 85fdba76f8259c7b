// The shipped cars with their layers cached, drawn on by the real car painter through the desktop plugin: every
// layer keeps its place under the cached sprite, the painter finds every picture by its path, and a paint dab
// appears in the body's dirt texture under the touched screen point wherever the car and the camera are and
// however large the car is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CarTestSupport.h"
#include "DrawTestSupport.h"
#include "car/DrawClient.h"
#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureController.h"
#include "car/NCar_TextureGroup.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Template.h"
#include "platform/javabridge/JavaBridge.h"
#include "plugins/desktop/DesktopPlugins.h"

using car::NC_Draw;
using car::NCar_General;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kCarCount = 8;

struct ShippedCarDraw : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  engine::Camera* camera = nullptr;
  car::NCarsManager* cars = nullptr;
  car::NTextureManager* cache = nullptr;
  int completions = 0;

  static void SetUpTestSuite() {
    car_test::UseShippedCarContent(LAVIMO_STAGED_ASSETS);
    plugins::RegisterDesktopDrawingPlugin();
  }
  static void TearDownTestSuite() { platform::JavaBridge::UnregisterClass(car::DrawClientAndroid::kClassName); }

  void SetUp() override {
    camera = draw_test::MakeMainCamera();
    GameObject* controllers = GameObject::Create("Controllers");
    cars = controllers->AddComponent<car::NCarsManager>();
    cars->Init();
    for (int n = 1; n <= kCarCount; ++n)
      cars->list_CarsPrefab.push_back(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(n)));
    cache = controllers->AddComponent<car::NTextureManager>();
    cache->OnCacheComplete = [this] { ++completions; };
    car::DrawPlatform::SetClient(nullptr);  // the next use makes the painter's client, once per test
  }
  void TearDown() override {
    car::DrawPlatform::SetClient(nullptr);
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
  void Frame() { world.Tick(1.0 / 60); }
  // Caches the cars (reading the staged files through the desktop HTTP client) and returns them initialised.
  std::vector<NCar_General*> CachedCars(const std::vector<int>& ids) {
    cache->Init(ids);
    for (int i = 0; i < 2000 && completions == 0; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(completions, 1) << "the caching run ends";
    std::vector<NCar_General*> out;
    for (int id : ids) out.push_back(cars->GetCar(id, true));
    return out;
  }
};

}  // namespace

TEST_F(ShippedCarDraw, EveryCarTakesItsCachedLayersInPlaceAndThePainterFindsEveryPicture) {
  std::vector<int> ids;
  for (int id = 0; id < kCarCount; ++id) ids.push_back(id);
  // The drawn box of every layer as the template shows it, before the cache is applied.
  std::vector<std::vector<engine::Bounds>> boxes;
  for (int id : ids) {
    NCar_General* car = cars->GetCar(id, true);
    boxes.emplace_back();
    for (car::NCar_Texture* layer : car->script_TextureController->List_Textures())
      boxes.back().push_back(layer->TextureSR()->bounds());
  }
  const std::vector<NCar_General*> shown = CachedCars(ids);
  for (size_t c = 0; c < shown.size(); ++c) {
    NCar_General* car = shown[c];
    SCOPED_TRACE("car_" + std::to_string(car->carId + 1));
    car->Init();
    const auto& layers = car->script_TextureController->List_Textures();
    ASSERT_EQ(layers.size(), boxes[c].size());
    int cached = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
      car::NCar_Texture* layer = layers[i];
      SCOPED_TRACE(layer->gameObject()->name());
      if (layer->IsCanvas) continue;
      car::NTextureInfo* entry = cache->GetCacheTexture(layer->TexturePath());
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(entry->IsLoad()) << log.text();
      EXPECT_EQ(layer->TextureSR()->sprite, entry->TextureSprite());
      EXPECT_EQ(layer->TexturePluginPath(), "Images/Cars/car_" + std::to_string(car->carId + 1) + "/" +
                                                layer->TextureName() + ".bytes");
      const engine::Bounds now = layer->TextureSR()->bounds();
      EXPECT_NEAR(now.min().x, boxes[c][i].min().x, 1e-4f);
      EXPECT_NEAR(now.min().y, boxes[c][i].min().y, 1e-4f);
      EXPECT_NEAR(now.max().x, boxes[c][i].max().x, 1e-4f);
      EXPECT_NEAR(now.max().y, boxes[c][i].max().y, 1e-4f);
      ++cached;
    }
    EXPECT_GE(cached, 6) << "body back and front, eye back and front, two wheels at least";
    // The painter reads every picture and texture it is given: it would log each one it missed.
    car->InitDraw();
    EXPECT_EQ(car->script_Draw->DrawAlpha(), 0.0f);
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    cars->SetCar(car);
  }
}

TEST_F(ShippedCarDraw, TheToolChecksReadTheCachedPictures) {
  NCar_General* car = CachedCars({0}).front();
  car->Init();
  using car::TOOL_TYPE;
  // The fire engine's body is centred on the car, its rear wheel at (-0.525, -0.35); the sky is above the roof.
  const Vector3 side{-0.6f, -0.1f, 0}, sky{0, 0.9f, 0}, wheelHub{-0.525f, -0.35f, 0};
  EXPECT_TRUE(car->CheckTouchTool(side, TOOL_TYPE::paint_brush));
  EXPECT_FALSE(car->CheckTouchTool(sky, TOOL_TYPE::paint_brush));
  EXPECT_TRUE(car->CheckTouchTool(wheelHub, TOOL_TYPE::wash_brush));
  EXPECT_FALSE(car->CheckTouchTool(sky, TOOL_TYPE::wisp));
  EXPECT_TRUE(car->CheckTouchTool(side, TOOL_TYPE::sprayer));
}

namespace {

using draw_test::FrameCase;
const FrameCase kFrames[] = {
    {"design", {0, 0}, {0, 0}, 1.0f},
    {"car_moved", {0.5f, -0.2f}, {0, 0}, 1.0f},
    {"camera_moved", {2.1f, 0.9f}, {2.0f, 1.0f}, 1.0f},
    {"scaled_down_and_moved", {1.7f, 0.5f}, {1.5f, 0.4f}, 0.6f},
    {"scaled_up", {-0.2f, 0.1f}, {0, 0}, 1.3f},
};

struct ShippedCarFrame : ShippedCarDraw, ::testing::WithParamInterface<FrameCase> {};

// The colour (0xAABBGGRR) a renderer's texture holds under a world point, found from the drawn box.
uint32_t PixelUnder(const engine::SpriteRenderer* r, Vector3 world) {
  const engine::Bounds b = r->bounds();
  const engine::Texture& t = *r->sprite->texture();
  const int x = static_cast<int>((world.x - b.min().x) / b.size().x * static_cast<float>(t.width()));
  const int y = static_cast<int>((b.max().y - world.y) / b.size().y * static_cast<float>(t.height()));
  return t.PixelAt(x, y);
}

}  // namespace

TEST_P(ShippedCarFrame, APaintDabAppearsUnderTheTouchedScreenPoint) {
  const FrameCase& f = GetParam();
  camera->transform()->SetPosition({f.camera.x, f.camera.y, -10});
  NCar_General* car = CachedCars({0}).front();
  car->transform()->SetPosition({f.car.x, f.car.y, 0});
  car->transform()->SetLocalScale({f.scale, f.scale, 1});
  car->Init();
  car->InitDraw();
  car::NCar_Draw& draw = *car->script_Draw;
  draw.SetDrawAlpha(1);

  // The automatic wash and the dryer leave the car clean and dry: its dirt texture is empty where nothing is painted.
  draw.SetDrawMode(NC_Draw::DRAW_MODE::AUTO_WASHING_MODE);
  for (int step = 0; step <= 40; ++step) {
    draw.Autowash_Wash(step / 40.0f);
    Frame();
  }
  for (int step = 0; step <= 40; ++step) {
    draw.Autowash_Dry(step / 40.0f);
    Frame();
  }
  draw.SetDrawMode(NC_Draw::DRAW_MODE::PAINTING_MODE);
  draw.SetPaintColorID(7);
  draw.SetTool(NC_Draw::TOOL_TYPE::PAINTING_BRUSH_TOOL);

  // On the rear locker of the side, clear of line art; the untouched point is 0.8 car units further on.
  const Vector3 touched = car->transform()->TransformPoint({-0.6f, -0.1f, 0});
  const Vector3 untouched = car->transform()->TransformPoint({0.2f, -0.1f, 0});
  const Vector3 screen = camera->WorldToScreenPoint(touched);
  draw.OnTouch_Down(screen);
  draw.OnTouch_Up(screen);
  Frame();

  const engine::SpriteRenderer* dirt = draw.script_Draw->body->textureDirty->TextureSR();
  const uint32_t painted = PixelUnder(dirt, touched);
  const engine::Color blue = draw.GetPaintColor();
  const int want[3] = {int(blue.r * 255 + 0.5f), int(blue.g * 255 + 0.5f), int(blue.b * 255 + 0.5f)};
  EXPECT_GT(painted >> 24, 200u) << std::hex << painted;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(int((painted >> (8 * c)) & 0xFF), want[c], 40) << std::hex << painted;
  EXPECT_EQ(PixelUnder(dirt, untouched) >> 24, 0u) << "clean, dry and unpainted away from the touch";
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedCarFrame, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });
