// Facial and body animation triggers. This is the shape the car root needs; loading the car's own clips and
// the triggers come with the car animation module.
#pragma once

#include "engine/core/Component.h"

namespace car {

class NCar_General;

class NCar_Animation final : public engine::Component {
 public:
  NCar_General* carGeneral = nullptr;

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
};

}  // namespace car
