// The squash-and-spring wobble of a toy's body when it is attached: it squashes by 5 % (wider, lower) and
// springs back with a few fading swings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace car {

class NC_DecorItemJelly final : public engine::Component {
 public:
  static constexpr float kSquash = 0.05f;
  static constexpr float kSquashTime = 0.2f;   // in, ease-in-out sine
  static constexpr float kSpringTime = 1.2f;   // back to rest, ease-out elastic

  // Scene data: the transform that wobbles.
  engine::Ref<engine::Transform> _transform;

  // From the current squash to kSquash, then back to rest; a new call starts over from where the body is.
  void Connect();
  float CurScale() const { return curScale; }

 private:
  // The local scale becomes (1 + v, 1 - v, unchanged z).
  void SetScale(float v);

  float curScale = 0;  // 0 at rest
  engine::TweenHandle wobble;
};

}  // namespace car
