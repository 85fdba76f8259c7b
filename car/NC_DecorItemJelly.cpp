#include "car/NC_DecorItemJelly.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace car {

void NC_DecorItemJelly::Connect() {
  wobble.Kill();
  // One tween over both legs, its value the time since the start: the spring-back begins exactly where the
  // squash ends instead of a frame later, as a second tween started from the first one's end would.
  const float from = curScale;
  wobble = engine::Tween::Value(gameObject(), 0.0f, kSquashTime + kSpringTime, kSquashTime + kSpringTime,
                                [this, from](float t) {
                                  if (t < kSquashTime) {
                                    const float e = engine::EaseValue(engine::Ease::InOutSine, t / kSquashTime);
                                    SetScale(from + (kSquash - from) * e);
                                  } else {
                                    const float e = engine::EaseValue(engine::Ease::OutElastic,
                                                                      (t - kSquashTime) / kSpringTime);
                                    SetScale(kSquash * (1 - e));
                                  }
                                });
}

void NC_DecorItemJelly::SetScale(float v) {
  curScale = v;
  engine::Transform* t = _transform.get();
  if (!t) return;
  const engine::Vector3 s = t->localScale();
  t->SetLocalScale({1 + v, 1 - v, s.z});
}

}  // namespace car
