// Resets the body's tilt whenever the car is enabled. This is the shape the car root needs; the reset comes
// with the motion module.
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
};

}  // namespace car
