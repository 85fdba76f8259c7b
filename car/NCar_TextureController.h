// The texture layers of one car, in tree order, and their initialisation when the car is.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace car {

class NCar_General;
class NCar_Texture;

class NCar_TextureController final : public engine::Component {
 public:
  NCar_General* carGeneral = nullptr;

  // Every layer in the car's tree, inactive ones included, in tree order; collected on first use and kept.
  const std::vector<NCar_Texture*>& List_Textures();
  // Stores the car and initialises every layer with it, in list order.
  void Init(NCar_General* _carGeneral);

 private:
  std::vector<NCar_Texture*> list_Textures;
};

}  // namespace car
