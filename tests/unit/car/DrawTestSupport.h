// What the drawing tests share: the main camera the design's numbers are worked out for, and a case of where
// the car and the camera stand and how large the car is shown.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace draw_test {

// A 1280 x 720 screen under a main camera of half-height 1 at the origin: a world unit is 360 screen pixels.
inline engine::Camera* MakeMainCamera() {
  engine::Screen::NotifySize(1280, 720);
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographicSize = 1;
  return camera;
}

struct FrameCase {
  const char* name;
  engine::Vector2 car;
  engine::Vector2 camera;
  float scale;
};

}  // namespace draw_test
