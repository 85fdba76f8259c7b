/*
 * Moves a balloon through two stages that share flyPos: Connect_Virtual picks the spot and starts
 * the rise, and SetFly replaces the rise with two endless tweens. SetFly is entered from the end
 * of the rise or from the first driving update, whichever comes first. LateUpdate then corrects
 * the balloon's turn and the string's end each frame.
 */
#include "car/NC_DecorItemEffector_Ball.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/Ease.h"

namespace car {

void NC_DecorItemEffector_Ball::Connect_Virtual() {
  engine::Transform* anchor = connectTransform.get();
  engine::Transform* ball = ballTransform.get();
  if (!anchor || !ball) return;
  // Angles past 90 degrees give a negative cosine and so a shift to the left: 120 degrees at
  // radius 0.2 is 0.1 left and about 0.17 up.
  const float angle = engine::Random::Range(100.0f, 125.0f) * engine::Mathf::Deg2Rad;
  const float radius = engine::Random::Range(0.1f, 0.2f);
  const float speed = engine::Random::Range(0.075f, 0.125f);
  const engine::Vector3 a = anchor->localPosition();
  flyPos = {a.x + radius * std::cos(angle), a.y + radius * std::sin(angle), ball->localPosition().z};
  rise.Kill();
  // The third argument is a speed, so the duration follows from the distance: 0.15 units at 0.1
  // take 1.5 seconds.
  rise = engine::Tween::MoveLocal(ball, flyPos, speed)
             .SetSpeedBased()
             .SetEase(engine::Ease::InOutSine)
             .OnComplete([this] { SetFly(); });
}

void NC_DecorItemEffector_Ball::SetFly() {
  engine::Transform* anchor = connectTransform.get();
  engine::Transform* ball = ballTransform.get();
  if (!anchor || !ball) return;
  // A rise cut short by driving would otherwise go on pulling the balloon against the bob.
  rise.Kill();
  swing.Kill();
  bob.Kill();
  // An interrupted rise leaves the balloon short of its spot; the bob takes its lower end from
  // here.
  ball->SetLocalPosition(flyPos);
  const float swingAngle = engine::Random::Range(10.0f, 20.0f);
  const float swingSpeed = engine::Random::Range(2.0f, 3.0f);
  swing = engine::Tween::Rotate(anchor, {0, 0, swingAngle}, swingSpeed)
              .SetSpeedBased()
              .SetEase(engine::Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo);
  const float bobOffset = engine::Random::Range(0.025f, 0.05f);
  const float bobSpeed = engine::Random::Range(0.015f, 0.03f);
  bob = engine::Tween::MoveLocal(ball, flyPos + engine::Vector3(0, bobOffset, 0), bobSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void NC_DecorItemEffector_Ball::SetAcceleration(float /*val*/) {
  if (isStart) return;
  isStart = true;
  SetFly();
}

void NC_DecorItemEffector_Ball::LateUpdate() {
  engine::Transform* ball = ballTransform.get();
  if (!ball) return;
  // Upright while the knot swings: a turn left by the parent is taken back (a tolerance, since the world
  // rotation read back after a reset carries rounding).
  const float z = std::remainder(ball->eulerAngles().z, 360.0f);
  // The remainder lies between -180 and 180, so 359.9995 becomes about -0.0005 and passes as
  // upright, while 350 becomes -10 and is reset.
  if (std::fabs(z) > 1e-3f) ball->SetRotation(engine::Quaternion::identity());
  if (engine::LineRenderer* line = lineRenderer.get()) {
    if (line->positions.empty()) line->positions.resize(2);
    line->positions[0] = ball->localPosition();
  }
}

}  // namespace car
