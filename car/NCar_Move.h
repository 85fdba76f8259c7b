// Driving in and out, wheels and smoke. This is the shape the car root needs; the runs themselves come with
// the motion module.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace shell {
class objectSizeGetter;
}

namespace car {

class NCar_General;

class NCar_Move final : public engine::Component {
 public:
  // Scene data.
  engine::Transform* _transform = nullptr;  // the transform that moves; levels place the car through it
  shell::objectSizeGetter* script_objectSizeGetter = nullptr;

  NCar_General* carGeneral = nullptr;

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
  void SetWhellSpeed(float /*wspeed*/) {}
  void SetWhellTire(int /*tireId*/) {}
};

}  // namespace car
