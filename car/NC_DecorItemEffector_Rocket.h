// The rocket: attached, its flame flares up and dies down again within a second and a half; from the first
// driving update on (even while the car stands) the flame burns for ever.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "toolkit/SpriteAnimator.h"

namespace car {

class NC_DecorItemEffector_Rocket final : public NC_DecorItemEffector {
 public:
  static constexpr float kFlareTime = 0.5f;   // up, ease-in sine
  static constexpr float kHoldTime = 0.5f;    // at full size
  static constexpr float kDieTime = 0.5f;     // down, ease-in-out sine
  static constexpr float kIgniteTime = 0.25f;  // up when driving, ease-out back

  // Scene data.
  engine::Ref<toolkit::SpriteAnimator> sAnimator;  // its first animation is the flame's flicker
  engine::Ref<engine::Transform> fireTransform;    // the flame, scaled from 0 (out) to 1
  engine::Ref<engine::ParticleSystem> pSystem;     // the sparks behind it

  void SetAcceleration(float val) override;

 protected:
  void Connect_Virtual() override;

 private:
  void Ignite();
  // The flame's x and y scale; z stays.
  void SetFlame(float s);

  engine::TweenHandle flame;
};

}  // namespace car
