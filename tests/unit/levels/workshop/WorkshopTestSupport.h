// A small workshop scene of the tests' own: a 1280 x 720 screen under a main camera of half-height 1 (a world
// unit is 360 pixels), the touch controller, and a car whose body and one wheel are opaque pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureGroup.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "touch/TouchController.h"

namespace workshop_test {

// The body fills x -1..1, y 0..1; the wheel x -0.7..-0.3, y -0.4..0. Nothing else of the car is opaque.
constexpr float kPixelsPerUnit = 100;

inline engine::SpriteRenderer* OpaqueLayer(engine::GameObject* parent, const char* name, int w, int h,
                                           engine::Vector3 centre) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  go->transform()->SetPosition(centre);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  auto texture = engine::Texture::FromPixels(w, h, rgba.data(), w * 4, name);
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, kPixelsPerUnit);
  go->AddComponent<car::NCar_Texture>();
  return sr;
}

struct WorkshopScene : ::testing::Test {
  engine::World world;
  touch::TouchController* touches = nullptr;
  car::NCar_General* car = nullptr;

  WorkshopScene() {
    engine::Screen::NotifySize(1280, 720);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 1;
    touches = engine::GameObject::Create("Touch")->AddComponent<touch::TouchController>();
    touches->Init();

    engine::GameObject* root = engine::GameObject::Create("Car");
    car = root->AddComponent<car::NCar_General>();
    car->script_Draw = root->AddComponent<car::NCar_Draw>();
    car->script_Draw->script_Draw = root->AddComponent<car::NC_Draw>();
    car->script_Move = root->AddComponent<car::NCar_Move>();
    car::NC_Draw* draw = car->script_Draw->script_Draw;
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    draw->body = body->AddComponent<car::NCar_TextureGroup>();
    draw->body->textureBack = OpaqueLayer(body, "body_back", 200, 100, {0, 0.5f, 0})->GetComponent<car::NCar_Texture>();
    engine::GameObject* wheel = engine::GameObject::Create("Wheel", root->transform());
    auto* wheelGroup = wheel->AddComponent<car::NCar_TextureGroup>();
    wheelGroup->textureBack = OpaqueLayer(wheel, "wheel_back", 40, 40, {-0.5f, -0.2f, 0})->GetComponent<car::NCar_Texture>();
    draw->list_Whells.push_back(wheelGroup);
  }
  ~WorkshopScene() override { world.DestroyAll(); }

  // A finger on the screen at a world point (the main camera's).
  void Finger(engine::PointerEvent::Kind kind, int finger, engine::Vector3 world) {
    engine::Input::system().QueuePointer({kind, finger, engine::Camera::main()->WorldToScreenPoint(world).xy()});
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / 0.05f + 0.5f); i < n; ++i) world.Tick(0.05);
  }
};

}  // namespace workshop_test
