// The car's texture layers. This is the shape the car root needs; how the layers resolve their folders and
// take cached sprites comes with the texture module.
#pragma once

#include "engine/core/Component.h"

namespace car {

class NCar_General;

class NCar_TextureController final : public engine::Component {
 public:
  NCar_General* carGeneral = nullptr;

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
};

}  // namespace car
