/*
 * Runs a loop of resting and flying. Init seats the butterfly and OnMove_Complete starts a timed
 * rest; when that ends, OnButterfly_FlyStart asks its handler for a new point. The handler answers
 * with SetPoint, whose tween leads back to OnMove_Complete, or with OnMove_Complete itself for
 * another rest. The handler has to be set before the first rest ends, or the loop stops there.
 */
#include "parallax/Common_Butterfly.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace parallax {

using engine::Vector2;
using engine::Vector3;

void Common_Butterfly::Awake() {
  if (!_transform) _transform = transform();
  if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
  if (flySpeedRange.x <= 0 || flySpeedRange.y <= 0) {
    engine::Log::Error("Common_Butterfly", "Awake",
                       "'" + gameObject()->name() + "' flySpeedRange must be above 0; slower speeds are raised");
  }
}

engine::Transform* Common_Butterfly::Self() { return _transform ? _transform.get() : transform(); }

void Common_Butterfly::SetTrigger(const char* name) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void Common_Butterfly::SetZ(float z) {
  Vector3 p = Self()->position();
  p.z = z;
  Self()->SetPosition(p);
}

void Common_Butterfly::Init(engine::Transform* _flyPointTransform) {
  sitZ = kSitZ;
  flyPointTransform = _flyPointTransform;
  if (!_flyPointTransform) {
    engine::Log::Error("Common_Butterfly", "Init", "'" + gameObject()->name() + "' has no resting point; it stays put");
    // Leaving here starts no rest timer, so a butterfly without a point never asks for a flight.
    return;
  }
  const Vector3 point = _flyPointTransform->position();
  Self()->SetPosition({point.x, point.y, kSitZ});
  const float s = engine::Random::Range(0, 100) <= 50 ? 1.0f : -1.0f;  // a random facing
  Self()->SetLocalScale({s, 1, 1});
  OnMove_Complete();
  // A new butterfly starts in its resting state with no trigger waiting.
  if (engine::Animator* a = animator.get()) {
    a->ResetTrigger("sit");
    a->ResetTrigger("fly");
  }
}

void Common_Butterfly::SetPoint(engine::Transform* _flyPointTransform, float z) {
  flyPointTransform = _flyPointTransform;
  Move(z);
}

void Common_Butterfly::Move(float z) {
  engine::Transform* point = flyPointTransform.get();
  if (!point) {
    OnMove_Complete();  // nowhere to go: rest again where it is
    return;
  }
  engine::Transform* self = Self();
  const Vector3 from = self->position();
  const Vector3 to = point->position();
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Counter-clockwise from the up axis, so the head (drawn pointing up) leads, plus a little wobble.
  float angle = std::atan2(-dx, dy) * 180.0f / 3.14159265f;
  // A target straight left gives 90 degrees; one straight right gives -90, which becomes 270 here.
  if (angle < 0) angle += 360.0f;
  angle += static_cast<float>(engine::Random::Range(-30, 30));
  self->SetLocalEulerAngles({0, 0, angle});
  SetTrigger("fly");
  // Depth counts from sitZ, not from the current z, so offsets do not add up over flights: -5 with
  // z = -0.1 gives -5.1.
  SetZ(sitZ + z);
  isFly = true;

  // The floor keeps the division below from meeting zero or a negative speed. A distance of 3 at
  // speed 0.5 takes 6 seconds.
  const float speed = std::max(kMinFlySpeed, engine::Random::Range(flySpeedRange.x, flySpeedRange.y));
  const float duration = std::sqrt(dx * dx + dy * dy) / speed;
  // A flight still running would go on writing the position against the new one.
  engine::Tween::Kill(gameObject());
  engine::Tween::Value(gameObject(), Vector2{from.x, from.y}, Vector2{to.x, to.y}, duration,
                       [this](Vector2 xy) {
                         engine::Transform* t = Self();
                         // The depth is read again at each step, so the tween changes x and y and
                         // leaves the flight depth alone.
                         const Vector3 p = t->position();
                         t->SetPosition({xy.x, xy.y, p.z});
                       })
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([this] { OnMove_Complete(); });
}

void Common_Butterfly::OnMove_Complete() {
  SetZ(sitZ);
  SetTrigger("sit");
  isFly = false;
  // A rest already being timed is dropped first; two timers would ask for two flights.
  StopRoutine("Sit");
  StartRoutine("Sit", SitRoutine(engine::Random::Range(sitTimeRange.x, sitTimeRange.y)));
}

engine::Routine Common_Butterfly::SitRoutine(float seconds) {
  co_await engine::Seconds{seconds};
  if (OnButterfly_FlyStart) OnButterfly_FlyStart(this, flyPointTransform.get());
}

}  // namespace parallax
