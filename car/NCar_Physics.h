// Resets the body's tilt whenever the car is enabled, so a car parked mid-wobble comes back level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace car {

class NCar_General;

class NCar_Physics final : public engine::Component {
 public:
  // Scene data.
  engine::Transform* rotationBody = nullptr;  // the body that may tilt

  NCar_General* carGeneral = nullptr;

  void OnEnable() override {
    if (rotationBody) rotationBody->SetLocalEulerAngles({0, 0, 0});
  }
};

}  // namespace car
