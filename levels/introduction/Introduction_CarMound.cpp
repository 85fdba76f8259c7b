/*
 * Attaches a group of sprites to a car, hidden at first, then fades them in one after another.
 * Init comes before Show: it makes the sprites transparent, and they stay so until their delayed
 * tweens begin.
 */
#include "levels/introduction/Introduction_CarMound.h"

#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "view/objectSizeGetter.h"

namespace levels::introduction {

// Looks the renderer up once and keeps it; null if the object has none.
engine::SpriteRenderer* Introduction_CarMound_Aplha::Renderer() {
  if (!selfSpriteRenderer) selfSpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  return selfSpriteRenderer.get();
}

void Introduction_CarMound_Aplha::Init() {
  if (engine::SpriteRenderer* r = Renderer()) r->color = engine::Color(1, 1, 1, 0);
}

void Introduction_CarMound_Aplha::Show(float delay, float time) {
  engine::Ref<engine::SpriteRenderer> renderer = Renderer();
  if (!renderer) return;
  // The renderer is captured by Ref and tested at each step, as it may disappear during the fade.
  engine::Tween::Value(gameObject(), 0.0f, 1.0f, time, [renderer](float a) {
    if (renderer) renderer->color = engine::Color(1, 1, 1, a);
  }).SetDelay(delay);
}

void Introduction_CarMound::Init(car::NCar_General* curCar) {
  if (!_transform) _transform = transform();
  for (const auto& sprite : list_Apha)
    if (sprite) sprite->Init();
  if (!curCar) return;
  engine::Vector3 corner = curCar->transform()->position();
  // Without a size getter the car's own position is used.
  if (curCar->script_SizeGetter) corner = curCar->script_SizeGetter->GetObjectPosition(1, 1);
  // Carried by the body, so it bobs and leaves with the car.
  engine::Transform* body = curCar->transform()->Find("Body");
  _transform->SetParent(body ? body : curCar->transform(), true);
  _transform->SetPosition({corner.x, corner.y, corner.z - 1});
  _transform->SetLocalEulerAngles({0, 0, 0});
}

void Introduction_CarMound::Show() {
  // Fades overlap: sprite 1 starts at 0.5 s, halfway through sprite 0. An empty entry still takes
  // up its time step.
  for (size_t i = 0; i < list_Apha.size(); ++i)
    if (list_Apha[i]) list_Apha[i]->Show(0.5f * static_cast<float>(i), 1.0f);
}

}  // namespace levels::introduction
