// The bubble stick: attached, it blows one round of bubbles; driving, it blows them for ever, more and faster
// the higher the driving factor (none at all while the car stands).
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

namespace car {

class NC_DecorItemEffector_BubbleStick : public NC_DecorItemEffector {
 public:
  // Scene data.
  engine::Ref<engine::ParticleSystem> pSystem;
  float emission = 22;                    // particles per second at driving factor 1
  engine::Vector2 speed{0.75f, 1.25f};    // start speed range at driving factor 1

  void SetAcceleration(float val) override;

 protected:
  void Connect_Virtual() override;
};

}  // namespace car
