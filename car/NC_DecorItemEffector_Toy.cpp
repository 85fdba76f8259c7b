/*
 * Keeps a head on a bouncing spring by measuring their gap once and restoring it every frame after
 * that. Only the spring is tweened; the head is moved by however much the gap has changed.
 */
#include "car/NC_DecorItemEffector_Toy.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace car {

float NC_DecorItemEffector_Toy::HeadShift() const {
  const engine::Transform* spring = springTransform.get();
  const engine::Transform* head = headTransform.get();
  if (!spring || !head) return 0;
  // A missing renderer counts as height 0, so the centre stands in for the edge.
  const float springH = springRender ? springRender->localRect().height : 0.0f;
  const float headH = headRender ? headRender->localRect().height : 0.0f;
  return spring->localPosition().y + springH * spring->localScale().y * 0.5f -
         (head->localPosition().y + headH * 0.5f);
}

void NC_DecorItemEffector_Toy::SetAcceleration(float /*val*/) {
  if (isStart) return;
  isStart = true;
  engine::Transform* spring = springTransform.get();
  if (!spring) return;
  // Must be measured before the tween starts, as every later correction is taken against this gap.
  headShiftY = HeadShift();
  const engine::Vector3 s = spring->localScale();
  engine::Tween::Scale(spring, {s.x, kSpringLow, s.z}, kSpringTime)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void NC_DecorItemEffector_Toy::LateUpdate() {
  if (!isStart) return;
  engine::Transform* head = headTransform.get();
  if (!head || !springTransform) return;
  // With a spring of height 2 at y 0 and a head of height 1 at y 1, the gap is -0.5; squeezed from
  // scale 1 to 0.2 it is -1.3, so the head drops by 0.8.
  const float drift = HeadShift() - headShiftY;
  if (drift == 0) return;
  engine::Vector3 p = head->localPosition();
  p.y += drift;
  head->SetLocalPosition(p);
}

}  // namespace car
