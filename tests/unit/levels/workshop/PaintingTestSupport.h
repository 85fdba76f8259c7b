// The painting visit on the shipped workshop template with the tests' small car: the car has a palette, tyres
// on its wheel, a mood, and a painter client that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RuntimeSetup.h"
#include "car/DrawClient.h"
#include "car/NCar_Animation.h"
#include "car/NCar_Whell.h"
#include "engine/core/Log.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_Action_Painting.h"
#include "levels/workshop/Workshop_General.h"
#include "shell/LevelPrefabController.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"

namespace workshop_test {

// What the painter heard.
class RecordingDrawClient final : public car::DrawClientDummy {
 public:
  std::vector<int> tools;
  std::vector<engine::Color> colours;
  int paintingModes = 0;
  int waterLines = 0;
  int touchDowns = 0, drags = 0, touchUps = 0;
  void SetTool(int _tool) override { tools.push_back(_tool); }
  void SetColor(engine::Color _color) override { colours.push_back(_color); }
  void SetPaintingMode(const std::string&, engine::Color) override { ++paintingModes; }
  void DrawWater(float, float) override { ++waterLines; }
  void TouchDown(float, float) override { ++touchDowns; }
  void TouchDragg(float, float) override { ++drags; }
  void TouchUp(float, float) override { ++touchUps; }
};

inline engine::SpritePtr PlainSprite(const char* name, uint8_t shade) {
  const uint8_t rgba[4] = {shade, shade, shade, 255};
  return engine::Sprite::Create(engine::Texture::FromPixels(1, 1, rgba, 4, name), {0.5f, 0.5f}, 100);
}

// Twelve colours a little apart from each other, none white.
inline std::vector<engine::Color> TestPalette() {
  std::vector<engine::Color> colours;
  for (int i = 0; i < 12; ++i) colours.push_back({0.05f * static_cast<float>(i), 0.4f, 0.9f - 0.05f * static_cast<float>(i), 1});
  return colours;
}

struct PaintingScene : WorkshopScene {
  engine::LogCapture log;
  RecordingDrawClient* painter = nullptr;
  car::NCar_Whell* wheel = nullptr;
  engine::GameObject* root = nullptr;
  levels::workshop::Workshop_General* level = nullptr;
  levels::workshop::Workshop_Action_Painting* painting = nullptr;
  shell::LEVEL_TYPE savedPrev = shell::LevelPrefabController::prevLevelType;

  PaintingScene() {
    app::RegisterRuntime();
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
    auto client = std::make_unique<RecordingDrawClient>();
    painter = client.get();
    car::DrawPlatform::SetClient(std::move(client));
    car->script_Animation = car->gameObject()->AddComponent<car::NCar_Animation>();
    car->script_Draw->script_Draw->brushColors = TestPalette();
    car->script_Draw->list_Tires = {PlainSprite("tire_0", 10), PlainSprite("tire_1", 60), PlainSprite("tire_2", 120)};
    engine::GameObject* w = engine::GameObject::Create("WheelTyre", car->transform());
    wheel = w->AddComponent<car::NCar_Whell>();
    wheel->tireSR = w->AddComponent<engine::SpriteRenderer>();
    wheel->tireSR->sprite = car->script_Draw->list_Tires[0];
    wheel->Init(car);
    car->script_Move->list_Whell.push_back(wheel);
  }
  ~PaintingScene() override {
    shell::LevelPrefabController::prevLevelType = savedPrev;
    world.DestroyAll();
    car::DrawPlatform::SetClient(nullptr);
    engine::TemplateLibrary::ClearCache();
  }

  // The shipped workshop entered from its washing visit: the painting visit, with the tests' car.
  void Enter() {
    shell::LevelPrefabController::prevLevelType = shell::LEVEL_TYPE::Workshop;
    root = engine::Instantiate(engine::TemplateLibrary::Load("Levels/Workshop"));
    ASSERT_NE(root, nullptr) << log.text();
    level = root->GetComponent<levels::workshop::Workshop_General>();
    ASSERT_NE(level, nullptr);
    painting = dynamic_cast<levels::workshop::Workshop_Action_Painting*>(level->script_Painting.get());
    ASSERT_NE(painting, nullptr) << "the painting visit's action is not the painting action";
    // The passing toy cars come from a car catalogue, which the tests' scene has not got.
    if (level->script_ParalaxCars) {
      level->script_ParalaxCars->gameObject()->SetActive(false);
      level->script_ParalaxCars = nullptr;
    }
    level->script_Painting->carGeneral = car;
    if (level->script_Washing) level->script_Washing->carGeneral = car;
    world.Tick(0.05);
  }
  // Runs until the dryer has gone and the painting buttons are up (at most `limit` seconds).
  bool DryUp(float limit = 20) {
    for (float t = 0; t < limit && !painting->IsPainting(); t += 0.05f) world.Tick(0.05);
    return painting->IsPainting();
  }
  // Runs until the car stands and every button and tool has finished moving in or out.
  void Settle() { Seconds(1.5f); }

  engine::Vector3 At(const char* path) const {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->position() : engine::Vector3{};
  }
  // A finger event once the touch controller's list holds every object registered so far (its worker thread
  // applies them in real time, the tests' frames take none).
  void Press(engine::PointerEvent::Kind kind, int finger, engine::Vector3 world_) {
    touches->WaitListOperations();
    Finger(kind, finger, world_);
  }
  // A finger down and up at a world point, held four frames as a quick tap is.
  void TapAt(engine::Vector3 world_, int finger) {
    Press(engine::PointerEvent::Kind::Down, finger, world_);
    for (int i = 0; i < 4; ++i) world.Tick(1.0 / 60);
    Press(engine::PointerEvent::Kind::Up, finger, world_);
    world.Tick(1.0 / 60);
  }
};

}  // namespace workshop_test
