/*
 * Puts a car into a scenery piece and takes it out of sight again. SetImg gets a car from GetCar,
 * which looks in list_Cache before making one from the catalogue, then sets its wheels, animation
 * and facing. OnHide switches the car off but leaves it cached for a later showing.
 */
#include "parallax/Common_ParalaxItem_Cars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "car/NCar_Animation.h"
#include "car/NCar_General.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/Template.h"

namespace parallax {

engine::Transform* Common_ParalaxItem_Cars::Container() { return carContainer ? carContainer.get() : transform(); }

car::NCar_General* Common_ParalaxItem_Cars::GetCar() {
  car::NCarsManager* manager = car::NCarsManager::instance;
  if (!manager || manager->GetCarsCount() == 0) {
    // The flag limits this error to one per piece, since SetImg can run many times.
    if (!noCarLogged) {
      noCarLogged = true;
      engine::Log::Error("Common_ParalaxItem_Cars", "SetImg",
                         "'" + gameObject()->name() + "' finds no car catalogue with cars; it drives past empty");
    }
    return nullptr;
  }
  // The cars the game has already handed out; before any, every car of the catalogue.
  const std::vector<int>& ids = manager->List_CarsCacheId();
  const int carId = ids.empty() ? manager->GetCarRndId()
                                : ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];

  // Dead cars leave before the search, because the loop below uses the handles without testing
  // them.
  std::erase_if(list_Cache, [](const engine::Ref<car::NCar_General>& c) { return !c || c->gameObject()->IsDestroying(); });
  for (const auto& cached : list_Cache) {
    // A car is made only when no cached one matches, so the cache holds one living car per id.
    if (cached->carId != carId) continue;
    cached->gameObject()->SetActive(true);
    return cached.get();
  }

  engine::TemplateRef prefab = manager->GetCarPrefab(carId);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab, Container()) : nullptr;
  car::NCar_General* made = go ? go->GetComponent<car::NCar_General>() : nullptr;
  if (!made) {
    engine::Log::Error("Common_ParalaxItem_Cars", "SetImg",
                       "'" + gameObject()->name() + "' cannot make car " + std::to_string(carId) +
                           (prefab ? " from '" + prefab->path() + "'" : ": the catalogue has no such template"));
    // The instance lacks the car component and never reaches the cache, so it would stay under the
    // container unused.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  made->Init();
  engine::Transform* t = made->transform();
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
  list_Cache.emplace_back(made);
  go->SetActive(true);
  return made;
}

void Common_ParalaxItem_Cars::SetImg() {
  car::NCar_General* car = GetCar();
  // Stored even when null, so OnHide does not act on a car from an earlier showing.
  curCar = car;
  if (!car) return;
  // WorldBounds then measures the car shown now, which the layer needs for placing and retiring
  // the piece.
  if (car->script_SizeGetter) script_objectSizeGetter = car->script_SizeGetter;
  car->SetWhellSpeed(kWhellSpeed, 1);
  if (car->script_Animation) car->script_Animation->SetTrigger(car::NCar_Animation::TRIGGER_TYPE::move_Smile);
  // A car drawn facing right: one that starts on the right drives left, so it turns round.
  engine::Transform* t = car->transform();
  engine::Vector3 s = t->localScale();
  // The absolute value removes the sign left by an earlier showing: a reused car at -1 becomes 1
  // when it should face right, and is not flipped twice.
  s.x = transform()->position().x > 0 ? -std::abs(s.x) : std::abs(s.x);
  t->SetLocalScale(s);
}

// The layer calls this before measuring the piece, so its bounds are taken at a local scale of
// one.
void Common_ParalaxItem_Cars::GetItemStartPos_Virtual() { transform()->SetLocalScale(engine::Vector3::one()); }

void Common_ParalaxItem_Cars::OnHide() {
  if (car::NCar_General* car = curCar.get()) car->gameObject()->SetActive(false);
  curCar.reset();
}

}  // namespace parallax
