#include "touch/TouchObject_Lifter.h"

#include "engine/core/GameObject.h"

namespace touch {

using engine::Vector2;
using engine::Vector3;

void TouchObject_Lifter::Init() {
  if (isInit) return;
  if (engine::Transform* c = transformContainer.get()) {
    startLocalPosition = c->localPosition();
    isInit = true;
  }
}

void TouchObject_Lifter::OnTouch_Down(Vector3 globalPos) {
  Init();
  engine::Transform* container = transformContainer.get();
  if (!container) return;
  // The point in the space the container's local position lives in (its parent's). For a container at
  // rest, unturned and unscaled, this equals the point in the container's own space plus the rest position;
  // unlike that, it stays right while the container is gliding or is itself turned or scaled.
  const engine::Transform* parent = container->parent();
  const Vector3 q = parent ? parent->InverseTransformPoint(globalPos) : globalPos;
  OnLocalMove({q.x + tapPostionShift.x, q.y + tapPostionShift.y}, -1);
}

Vector3 TouchObject_Lifter::OnTouch_Up() {
  Init();
  engine::Transform* container = transformContainer.get();
  if (!container) return Vector3::zero();
  const Vector3 c = container->localPosition();
  OnLocalMove(startLocalPosition.xy(), 0);
  return {c.x - startLocalPosition.x, c.y - startLocalPosition.y, 0};
}

void TouchObject_Lifter::OnLocalMove(Vector2 pos, float time) {
  engine::Transform* container = transformContainer.get();
  if (!container) return;
  engine::Tween::Kill(container->gameObject());
  // The glide runs on this object; stop it too, in case the lifter does not sit on the container's object.
  m_glide.Kill();
  const Vector2 from = container->localPosition().xy();
  if (time < 0) time = shiftMoveSpeed > 0 ? Vector2::Distance(pos, from) / shiftMoveSpeed : 0;
  if (time == 0) {
    container->SetLocalPosition({pos.x, pos.y, 0});
    return;
  }
  m_glide = engine::Tween::Value(gameObject(), from, pos, time, [this](Vector2 p) { OnLocalMove_Update(p); })
                .SetEase(engine::Ease::InOutSine);
}

void TouchObject_Lifter::OnLocalMove_Update(Vector2 localPos) {
  engine::Transform* container = transformContainer.get();
  if (!container) return;
  const Vector3 p = container->localPosition();
  container->SetLocalPosition({localPos.x, localPos.y, p.z});
}

}  // namespace touch
