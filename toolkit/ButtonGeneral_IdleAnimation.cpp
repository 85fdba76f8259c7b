/*
 * Runs an endless chain of tweens: each finished leg calls the step of the side it reached, which
 * starts the leg to the opposite side. Stopping replaces the chain with one tween to the rest
 * scale. While isAnimation is set, the steps go on from the current scale instead of snapping.
 * Init() has to come first, since the sides are computed from the rest scale it records.
 */
#include "toolkit/ButtonGeneral_IdleAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace toolkit {

using IDLE_SIDE = ButtonGeneral_IdleAnimation::IDLE_SIDE;

void ButtonGeneral_IdleAnimation::Init() {
  // Read before the first tween starts; taken in mid-stretch, the distorted scale would become the
  // rest scale.
  startLocalScale = IdleTransform()->localScale();
  IdleStart(idleSideStart);
}

void ButtonGeneral_IdleAnimation::IdleStart(IDLE_SIDE side) {
  switch (side) {
    case IDLE_SIDE::none: IdleStop(IDLE_SIDE::center); break;
    case IDLE_SIDE::center: CenterStep(); break;
    case IDLE_SIDE::x: XStep(); break;
    case IDLE_SIDE::y: YStep(); break;
    case IDLE_SIDE::random: {
      const IDLE_SIDE sides[] = {IDLE_SIDE::center, IDLE_SIDE::x, IDLE_SIDE::y};
      IdleStart(sides[engine::Random::Range(0, 3)]);
      break;
    }
  }
}

void ButtonGeneral_IdleAnimation::IdleStop(IDLE_SIDE side) { TweenTo(side, stopSpeed, stopCurve, true); }

engine::Vector3 ButtonGeneral_IdleAnimation::SideScale(IDLE_SIDE side) const {
  const engine::Vector3 s = startLocalScale;
  const float k = idleKoeff;
  // With a rest scale of 1 and k = 0.05, x gives (1.05, 0.95) and y gives (0.95, 1.05).
  if (side == IDLE_SIDE::x) return {s.x + k, s.y - k, s.z};
  if (side == IDLE_SIDE::y) return {s.x - k, s.y + k, s.z};
  return s;
}

void ButtonGeneral_IdleAnimation::TweenTo(IDLE_SIDE side, float speed, engine::Ease ease, bool isStop) {
  // Drops the previous leg first, so that two tweens don't pull at the scale together.
  engine::Tween::Kill(gameObject());
  isAnimation = true;
  idleSideTo = side;
  engine::Transform* t = transform();
  const engine::Vector3 to = SideScale(side);
  // The tween dies with this object, so `this` outlives the callback.
  engine::Tween::Scale(t, {to.x, to.y, t->localScale().z}, speed)
      .SetSpeedBased()
      .SetEase(ease)
      .OnComplete([this, side, isStop] {
        if (isStop) return StopStep();
        if (side == IDLE_SIDE::x) return XStep();
        if (side == IDLE_SIDE::y) return YStep();
        CenterStep();
      });
}

void ButtonGeneral_IdleAnimation::CenterStep() {
  if (!isAnimation) IdleTransform()->SetLocalScale(startLocalScale);
  IDLE_SIDE next;
  // Turns back from the side last headed for. After a stop that side is center, so a draw decides:
  // 51 or more picks y, less picks x.
  if (idleSideTo == IDLE_SIDE::x)
    next = IDLE_SIDE::y;
  else if (idleSideTo == IDLE_SIDE::y)
    next = IDLE_SIDE::x;
  else
    next = engine::Random::Range(0, 100) >= 51 ? IDLE_SIDE::y : IDLE_SIDE::x;
  TweenTo(next, idleSpeed, idleCurve, false);
}

void ButtonGeneral_IdleAnimation::XStep() {
  if (!isAnimation) IdleTransform()->SetLocalScale(SideScale(IDLE_SIDE::x));
  TweenTo(IDLE_SIDE::y, idleSpeed, idleCurve, false);
}

void ButtonGeneral_IdleAnimation::YStep() {
  if (!isAnimation) IdleTransform()->SetLocalScale(SideScale(IDLE_SIDE::y));
  TweenTo(IDLE_SIDE::x, idleSpeed, idleCurve, false);
}

void ButtonGeneral_IdleAnimation::StopStep() {
  IdleTransform()->SetLocalScale(startLocalScale);
  // Lets the next start snap to its first scale.
  isAnimation = false;
}

}  // namespace toolkit
