// The confetti popper: attached, it pops one round of confetti; from the first driving update on (even while
// the car stands) it keeps popping.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

namespace car {

class NC_DecorItemEffector_Konfetti final : public NC_DecorItemEffector {
 public:
  // Scene data.
  engine::Ref<engine::ParticleSystem> pSystem;

  void SetAcceleration(float val) override;

 protected:
  void Connect_Virtual() override;
};

}  // namespace car
