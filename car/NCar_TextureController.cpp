/*
 * Finds the texture layers below this object once and passes the car to each.
 */
#include "car/NCar_TextureController.h"

#include "car/NCar_Texture.h"
#include "engine/core/GameObject.h"

namespace car {

const std::vector<NCar_Texture*>& NCar_TextureController::List_Textures() {
  // An empty result is not remembered: a car without layers is searched again at every call.
  if (list_Textures.empty()) list_Textures = gameObject()->GetComponentsInChildren<NCar_Texture>(true);
  return list_Textures;
}

void NCar_TextureController::Init(NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  for (NCar_Texture* layer : List_Textures()) layer->Init(carGeneral);
}

}  // namespace car
