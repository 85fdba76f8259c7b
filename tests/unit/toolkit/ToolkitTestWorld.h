// Helpers for the show/hide, placement and button tests: a main camera of half-height 1 over a screen of a
// chosen size, plain pictures of exact world sizes, and objects measured by their picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "view/objectSizeGetter.h"

namespace toolkittest {

using engine::Vector2;
using engine::Vector3;

// A plain picture of the given world size (100 pixels a unit), its pivot in 0..1 of the picture.
inline engine::SpritePtr Picture(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  constexpr int kPixelsPerUnit = 100;
  const int w = static_cast<int>(size.x * kPixelsPerUnit + 0.5f), h = static_cast<int>(size.y * kPixelsPerUnit + 0.5f);
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  return engine::Sprite::Create(engine::Texture::FromPixels(w, h, px.data(), w * 4), pivot, kPixelsPerUnit);
}

inline engine::Camera* MakeMainCamera(int screenWidth, int screenHeight, Vector3 position = {0, 0, -10}) {
  engine::Screen::NotifySize(screenWidth, screenHeight);
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(position);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 1;
  return camera;
}

// An object at `position` showing a picture, with a measurer of that picture rooted at the object.
inline shell::objectSizeGetter* MeasuredObject(const char* name, Vector3 position, Vector2 size,
                                               Vector2 pivot = {0.5f, 0.5f}) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* picture = go->AddComponent<engine::SpriteRenderer>();
  picture->sprite = Picture(size, pivot);
  auto* measurer = go->AddComponent<shell::objectSizeGetter>();
  measurer->_transform = go->transform();
  measurer->list_spritesRender.push_back(picture);
  return measurer;
}

}  // namespace toolkittest
