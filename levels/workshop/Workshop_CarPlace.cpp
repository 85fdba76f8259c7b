/*
 * Fits the car's place to a narrow view once, in Awake, by scaling both its size and its offset
 * from the anchor by one factor.
 */
#include "levels/workshop/Workshop_CarPlace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace levels::workshop {

float Workshop_CarPlace::ScaleForWidth(float viewWidth, float reach, float sideMargin) {
  if (reach <= 0 || viewWidth <= 0) return 1;
  // With a view 1.78 wide, a reach of 1.05 and a margin of 0.05, this gives (0.89 - 0.05) / 1.05 =
  // 0.8. The lower clamp keeps the factor from going negative when the margin exceeds half the
  // view.
  return std::clamp((viewWidth / 2 - sideMargin) / reach, 0.0f, 1.0f);
}

void Workshop_CarPlace::Awake() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("Workshop_CarPlace: no main camera to measure; '" + gameObject()->name() +
                         "' keeps its size");
    return;
  }
  engine::Transform* t = transform();
  const engine::Vector3 p = t->localPosition();
  const float reach = carWidth / 2 + std::abs(p.x - anchor.x);
  const float k = ScaleForWidth(camera->visibleBounds().size().x, reach, sideMargin);
  if (k >= 1) return;
  // Offset and scale shrink together, so the anchor stays fixed and the farthest edge lands on the
  // margin; z is kept.
  t->SetLocalPosition({anchor.x + (p.x - anchor.x) * k, anchor.y + (p.y - anchor.y) * k, p.z});
  t->SetLocalScale(t->localScale() * k);
}

}  // namespace levels::workshop
