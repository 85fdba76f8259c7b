// The car catalogue: one live car per identifier, made from its template on first request and reused after,
// parked (inactive, under the catalogue) while no level shows it, and destroyed all together when the menu
// starts again. The selected car (ConfigGames::selectedCarID) is handed to each level from here.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/FieldCodec.h"

namespace car {

class NCar_General;

class NCarsManager final : public engine::Component {
 public:
  static NCarsManager* instance;

  // Scene data.
  engine::Transform* _transform = nullptr;             // where parked cars live; this object when unset
  std::vector<engine::TemplateRef> list_CarsPrefab;    // car templates (root: NCar_General), in any order

  void Init() { instance = this; }

  int GetCarsCount() const { return static_cast<int>(list_CarsPrefab.size()); }
  // The live car for carId, made on first request. Below 0 gives the last car, count and above give car 0
  // (no wrapping). The car is not initialised here: callers run NCar_General::Init when they need its parts.
  NCar_General* GetCar(int carId, bool setActive);
  NCar_General* GetCarSelected();
  // The first template whose carId is exactly carId (not wrapped); null if none.
  engine::TemplateRef GetCarPrefab(int carId) const;
  // Parks a car: under the catalogue, unrotated, unscaled, inactive; its local position stays.
  void SetCar(NCar_General* nCar);
  // Every cached car goes back to the catalogue with its tweens stopped, so that none stays under a dying level.
  void SetCarAll();
  int GetCarRndId() const;
  // Destroys every cached car; the painter drops its state if there was any car.
  void Release();
  // Every identifier handed out since start-up, in order of first request; Release keeps it.
  const std::vector<int>& List_CarsCacheId() const { return list_CarsCacheId; }

  void OnDestroy() override;

 private:
  engine::Transform* ParkTransform() const;
  NCar_General* FindCached(int carId);
  NCar_General* Create(const engine::TemplateRef& prefab);

  std::vector<engine::Ref<NCar_General>> list_CarsCache;  // in order of creation, at most one per carId
  std::vector<int> list_CarsCacheId;
};

void RegisterCarComponents();
// Parts of RegisterCarComponents, one per module of the car: the decor places and toys, the toys' effectors.
void RegisterDecorComponents();
void RegisterDecorEffectorComponents();

}  // namespace car
