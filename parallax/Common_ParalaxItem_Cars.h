// A passing toy car: each time the piece is made it shows a car of the catalogue (one the game has already
// handed out), driving with its wheels turning and smiling, facing the way it travels. Every car the piece ever
// made stays under it, so a model drawn again is shown again instead of being made anew.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "parallax/ParalaxItem.h"

namespace car {
class NCar_General;
}

namespace parallax {

class Common_ParalaxItem_Cars final : public ParalaxItem {
 public:
  static constexpr float kWhellSpeed = 0.03f;

  // Scene data.
  engine::Ref<engine::Transform> carContainer;  // holds the cars; this object when unset

  // Cars made by this piece, of any model, for its whole life.
  std::vector<engine::Ref<car::NCar_General>> list_Cache;
  car::NCar_General* CurCar() const { return curCar.get(); }

  void SetImg() override;
  void GetItemStartPos_Virtual() override;
  void OnHide() override;

 private:
  engine::Transform* Container();
  car::NCar_General* GetCar();

  engine::Ref<car::NCar_General> curCar;
  bool noCarLogged = false;
};

}  // namespace parallax
