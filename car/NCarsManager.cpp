/*
 * Hands out cars by identifier, keeping one live instance of each and creating it from a template
 * when the cache has none. GetCar brings the identifier into range, searches the cache, then finds
 * a template and passes it to Create, which adds the new car to the cache. SetCar and SetCarAll
 * move cars back under the parking transform, and Release destroys them. Cars can also be
 * destroyed elsewhere, so dead entries are dropped before the cache is searched or released.
 */
#include "car/NCarsManager.h"

#include <algorithm>
#include <string>

#include "car/ConfigGames.h"
#include "car/DrawClient.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"

namespace car {

NCarsManager* NCarsManager::instance = nullptr;

namespace {

bool IsLive(const engine::Ref<NCar_General>& car) { return car && !car->gameObject()->IsDestroying(); }

// Visits the object and then all its descendants, because Kill is given one object at a time and a
// child may carry tweens of its own.
void KillTweensOfTree(engine::GameObject* go) {
  engine::Tween::Kill(go);
  engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) KillTweensOfTree(t->GetChild(i)->gameObject());
}

}  // namespace

engine::Transform* NCarsManager::ParkTransform() const { return _transform ? _transform : transform(); }

NCar_General* NCarsManager::FindCached(int carId) {
  // A car destroyed behind the catalogue's back (with a level it was left under) is forgotten, so that the
  // next request makes a new one instead of handing out a dead car.
  std::erase_if(list_CarsCache, [](const engine::Ref<NCar_General>& car) { return !IsLive(car); });
  for (const auto& car : list_CarsCache)
    if (car->carId == carId) return car.get();
  return nullptr;
}

engine::TemplateRef NCarsManager::GetCarPrefab(int carId) const {
  for (const engine::TemplateRef& prefab : list_CarsPrefab) {
    if (!prefab) continue;
    // The identifier is read from the template's data, so no car has to be instantiated to find a
    // match; a template whose carId is not an integer is passed over.
    const engine::JsonView id = prefab->RootField("carId");
    if (id.isInteger() && id.asInteger() == carId) return prefab;
  }
  return nullptr;
}

NCar_General* NCarsManager::Create(const engine::TemplateRef& prefab) {
  engine::GameObject* go = engine::Instantiate(prefab, ParkTransform());
  if (!go) return nullptr;
  NCar_General* car = go->GetComponent<NCar_General>();
  if (!car) {
    engine::Log::Error("NCarsManager", "GetCar", "template '" + prefab->path() + "' has no NCar_General on its root");
    engine::Destroy(go);
    return nullptr;
  }
  list_CarsCache.emplace_back(car);
  return car;
}

NCar_General* NCarsManager::GetCar(int carId, bool setActive) {
  const int count = GetCarsCount();
  if (count == 0) {
    engine::Log::Error("NCarsManager", "GetCar", "no car templates");
    return nullptr;
  }
  // With 5 templates, -1 becomes 4, while 5 and 8 both become 0.
  const int id = carId < 0 ? count - 1 : (carId >= count ? 0 : carId);

  NCar_General* car = FindCached(id);
  if (!car) {
    engine::TemplateRef prefab = GetCarPrefab(id);
    if (!prefab) {
      // The templates should carry every identifier 0..count-1; a gap gets the first template's car rather
      // than nothing, and that car is cached under its own identifier.
      auto first = std::find_if(list_CarsPrefab.begin(), list_CarsPrefab.end(), [](const auto& p) { return p != nullptr; });
      if (first == list_CarsPrefab.end()) return nullptr;
      prefab = *first;
      engine::Log::Error("NCarsManager", "GetCar",
                         "no template carries carId " + std::to_string(id) + "; using '" + prefab->path() + "'");
      const engine::JsonView fallbackId = prefab->RootField("carId");
      // The fallback template's own car may already be live: with carIds 0, 1 and 3 in that order,
      // a request for 2 falls back to the first template and reuses car 0 if it is cached, which
      // keeps one car per carId.
      if (fallbackId.isInteger()) car = FindCached(static_cast<int>(fallbackId.asInteger()));
    }
    if (!car) car = Create(prefab);
    if (!car) return nullptr;
  }

  car->gameObject()->SetActive(setActive);
  // Records the carId of the car actually returned, which can differ from the requested one after
  // a fallback.
  if (std::find(list_CarsCacheId.begin(), list_CarsCacheId.end(), car->carId) == list_CarsCacheId.end())
    list_CarsCacheId.push_back(car->carId);
  return car;
}

NCar_General* NCarsManager::GetCarSelected() { return GetCar(ConfigGames::selectedCarID, true); }

void NCarsManager::SetCar(NCar_General* nCar) {
  if (!nCar) return;
  engine::Transform* t = nCar->transform();
  t->SetParent(ParkTransform(), false);
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
  nCar->gameObject()->SetActive(false);
}

void NCarsManager::SetCarAll() {
  for (const auto& car : list_CarsCache) {
    if (!IsLive(car)) continue;
    // Tweens are stopped first, since one still running could turn or scale the car again after
    // SetCar has reset it.
    KillTweensOfTree(car->gameObject());
    SetCar(car.get());
  }
}

int NCarsManager::GetCarRndId() const { return engine::Random::Range(0, GetCarsCount()); }

void NCarsManager::Release() {
  std::erase_if(list_CarsCache, [](const engine::Ref<NCar_General>& car) { return !IsLive(car); });
  // Runs while the cars still exist, ahead of the Destroy calls. After the pruning above, a list
  // that held only dead cars does not reset the painter.
  if (!list_CarsCache.empty()) DrawPlatform::Client().ReleaseSelf();
  for (const auto& car : list_CarsCache) engine::Destroy(car->gameObject());
  list_CarsCache.clear();
}

void NCarsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace car
