// The jack-in-the-box: from the first driving update on its spring squeezes and stretches for ever and the
// head rides on top of it, keeping its distance from the spring's top.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

class NC_DecorItemEffector_Toy final : public NC_DecorItemEffector {
 public:
  static constexpr float kSpringLow = 0.2f;    // the spring's y scale when squeezed
  static constexpr float kSpringTime = 0.75f;  // seconds a squeeze or a stretch, ease-in-out sine

  // Scene data.
  engine::Ref<engine::Transform> springTransform;
  engine::Ref<engine::SpriteRenderer> springRender;
  engine::Ref<engine::Transform> headTransform;
  engine::Ref<engine::SpriteRenderer> headRender;

  bool isStart = false;
  float headShiftY = 0;  // the spring's top minus the head's edge when the bounce started

  void SetAcceleration(float val) override;
  void LateUpdate() override;
  // The spring's top (its centre plus half its scaled drawn height) minus the head's centre plus half its
  // drawn height, in their parent's space.
  float HeadShift() const;
};

}  // namespace car
