// The car carousel of the menu: one car shown at a time, flipped with the arrows (the leaving car drives out
// towards the arrow's side while the next one drives in from the other), picked by touching it. Cars are
// cached before they are shown: the first one with its neighbours, then, after every arrival, the car the
// next press in the same direction will show.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "toolkit/ButtonGeneral.h"

namespace car {
class NCar_General;
}

namespace levels::menu {

class Menu_CarController final : public engine::Component {
 public:
  using acrionCarController = std::function<void()>;

  acrionCarController OnCarController_InitComplete;  // the first car exists and starts driving in
  acrionCarController OnCarController_CarShow;       // the first car has arrived (cleared by the level)
  acrionCarController OnCarController_CarSelect;     // the child touched the shown car

  // Scene data.
  engine::Transform* _transform = nullptr;  // where the shown car stands; this object when unset
  int startCarID = 0;                       // negative: a random car
  engine::Ref<toolkit::ButtonGeneral> button_Back, button_Left, button_Right;
  float carSpeed = 2;

  engine::Ref<car::NCar_General> prevCar;  // the car that is leaving
  engine::Ref<car::NCar_General> curCar;   // the car shown or arriving
  int changeDirrection = 1;

  void Init();

  // The neighbour of carid towards dir in a catalogue of count cars, wrapping at both ends.
  static int GetCarID(int carid, int dir, int count);
  // Whether neither car is moving (a touch on the car counts only then).
  bool BothStopped() const;

 private:
  // Caches the listed cars, then calls onComplete (at once, with an error logged, when there is no cache).
  void Cache(const std::vector<int>& carIds, std::function<void(Menu_CarController*)> onComplete);
  void OnInitCacheComplete();
  void InitCurCar(car::NCar_General* car, int dir);
  void OnCarMove_Start(car::NCar_General* car);
  void OnCarMove_Complete(car::NCar_General* car);
  void OnNextCacheComplete();
  void SetChange(int dir);
  void OnCar_TouchDown(car::NCar_General* car);
  void SetCarLock(bool locked);
  void SetButtonLock(const engine::Ref<toolkit::ButtonGeneral>& button, bool locked);
  int CarsCount() const;
};

// Turns the sun's rays slowly, one way or the other, at a speed picked when the sun is made.
class Menu_SunAnimation final : public engine::Component {
 public:
  engine::Transform* raysTransform = nullptr;  // this object when unset
  engine::Vector2 speedRange{1, 2};            // degrees per second
  float speed = 0;
  int sign = 1;

  void Awake() override;
  void Update() override;
};

}  // namespace levels::menu
