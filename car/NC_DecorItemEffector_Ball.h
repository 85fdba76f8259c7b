// The balloon: attached, it rises up and a little to the left of the knot where its string is tied; once it
// floats (when the rise ends, or at once on the first driving update) the knot swings slowly to and fro and
// the balloon bobs, always upright, with the string following it.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"

namespace car {

class NC_DecorItemEffector_Ball : public NC_DecorItemEffector {
 public:
  // Scene data.
  engine::Ref<engine::Transform> connectTransform;  // the knot: the string is tied here, and it swings
  engine::Ref<engine::Transform> ballTransform;     // the balloon, a child of the knot
  engine::Ref<engine::LineRenderer> lineRenderer;   // the string, in the knot's space: balloon, then knot

  bool isStart = false;    // the first driving update has come
  engine::Vector3 flyPos;  // where the balloon floats, in the knot's parent space

  void SetAcceleration(float val) override;
  // The balloon at flyPos, then the endless swing and bob.
  void SetFly();
  void LateUpdate() override;

 protected:
  void Connect_Virtual() override;

 private:
  engine::TweenHandle rise, swing, bob;
};

}  // namespace car
