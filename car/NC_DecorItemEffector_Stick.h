// The pinwheel stick: its rotor turns while the car drives, by a step every frame that grows with the driving
// factor; standing, it stops.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace car {

class NC_DecorItemEffector_Stick final : public NC_DecorItemEffector {
 public:
  // Scene data.
  engine::Ref<engine::Transform> rotorTransform;
  float rotationKoeff = 5;  // degrees a frame at driving factor 1 (clockwise)
  float rotationSpeed = 0;  // the last driving factor

  void SetAcceleration(float val) override { rotationSpeed = val; }
  // The step is a frame's, not scaled by the frame's time.
  void Update() override;
};

}  // namespace car
