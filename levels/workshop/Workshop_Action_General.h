// The common base of the workshop's two actions (washing, painting): brings the car in, hands it its tools,
// and tells the level when the car has driven out again.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "toolkit/ButtonGeneral.h"

namespace car {
class NCar_General;
}

namespace levels::workshop {

class Workshop_Action_General : public engine::Component {
 public:
  using actionWorkshopAction = std::function<void()>;
  static constexpr float kCarShowSpeed = 1.0f;
  static constexpr float kWheelSettleHalfTurn = 0.3f;  // seconds a wheel takes to roll half a turn upright

  // The car has driven out at the end of the action.
  actionWorkshopAction OnWorkshop_Complete;

  // Scene data.
  engine::Transform* carContainerTransform = nullptr;  // this object's own when unset
  engine::GameObject* bgGO = nullptr;  // the action's background, active only in its visit

  engine::Ref<car::NCar_General> carGeneral;
  car::NCar_General* CarGeneral() const { return carGeneral.get(); }

  virtual void OnCarMove_HideStart(car::NCar_General* /*car*/) {}
  // A touch on empty space at world position pos: each shown hand tool jumps there and is taken by the finger.
  virtual void SetToolMove(engine::Vector3 /*pos*/, const std::vector<engine::Touch>& /*touches*/) {}
  virtual void OnCarMove_ShowComplete(car::NCar_General* /*car*/) {}
  virtual void OnCarMove_ShowStart(car::NCar_General* /*car*/) {}
  // The action's ending; it ends with the car driving out.
  virtual void CarHide() {}
  // Drives the given car (the catalogue's selected car when none) in from the left after `delay` seconds.
  virtual void CarShow(float delay);
  virtual void Init() {}

  void OnButtonAnimShow(toolkit::ButtonGeneral* button);
  void OnButtonAnimClick(toolkit::ButtonGeneral* button);
  void OnCarMove_HideComplete(car::NCar_General* car);
  // The painter lays each wheel's dirt upright under the wheel, so a wheel left standing at a slant would be
  // scrubbed beside where the child brushes: the car that has driven in rolls its wheels on to upright.
  static void SettleWheels(car::NCar_General* car);
  // Marks the chosen tool's button with the centre idle side and every other with none.
  static void MarkChosenButton(const std::vector<toolkit::ButtonGeneral*>& buttons, const toolkit::ButtonGeneral* chosen);
};

}  // namespace levels::workshop
