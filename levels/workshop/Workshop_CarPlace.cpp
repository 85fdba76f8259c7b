#include "levels/workshop/Workshop_CarPlace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace levels::workshop {

float Workshop_CarPlace::ScaleForWidth(float viewWidth, float carWidth, float sideMargin) {
  if (carWidth <= 0 || viewWidth <= 0) return 1;
  return std::clamp((viewWidth - 2 * sideMargin) / carWidth, 0.0f, 1.0f);
}

void Workshop_CarPlace::Awake() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("Workshop_CarPlace: no main camera to measure; '" + gameObject()->name() +
                         "' keeps its size");
    return;
  }
  const float k = ScaleForWidth(camera->visibleBounds().size().x, carWidth, sideMargin);
  if (k >= 1) return;
  engine::Transform* t = transform();
  const engine::Vector3 p = t->localPosition();
  t->SetLocalPosition({anchor.x + (p.x - anchor.x) * k, anchor.y + (p.y - anchor.y) * k, p.z});
  t->SetLocalScale(t->localScale() * k);
}

}  // namespace levels::workshop
