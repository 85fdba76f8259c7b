/*
 * Brings the selected car into a workshop visit and reports when it has left. CarShow places the
 * car in the visit's container, attaches the movement handlers and starts the drive; the handlers
 * pass each stage on to methods that the washing and painting actions may override. When the car
 * has driven out, OnWorkshop_Complete tells the level. The remaining helpers straighten the wheels
 * and animate the tool buttons.
 */
#include "levels/workshop/Workshop_Action_General.h"

#include <cmath>

#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Whell.h"
#include "car/NCarsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "touch/TouchController.h"

namespace levels::workshop {

void Workshop_Action_General::CarShow(float delay) {
  // A car assigned beforehand is kept; the catalogue is asked only when there is none.
  if (!carGeneral && car::NCarsManager::instance) carGeneral = car::NCarsManager::instance->GetCarSelected();
  car::NCar_General* car = carGeneral.get();
  if (!car) {
    engine::Log::Error("Workshop_Action_General", "CarShow", "there is no selected car to bring in");
    return;
  }
  engine::Transform* container = carContainerTransform ? carContainerTransform : transform();
  car->transform()->SetParent(container, false);
  // Cleared after the change of parent, so the car starts from the container's origin wherever it
  // stood before.
  car->transform()->SetLocalPosition({0, 0, 0});
  engine::Ref<Workshop_Action_General> self(this);
  // The same car can come from an earlier visit, so these assignments replace the handlers it
  // brought along. They are in place before Show, so the start of the drive is not missed.
  if (car::NCar_Move* move = car->script_Move) {
    move->OnCarMove_ShowStart = [self](car::NCar_General* c) {
      if (self) self->OnCarMove_ShowStart(c);
    };
    move->OnCarMove_ShowComplete = [self](car::NCar_General* c) {
      if (!self) return;
      // The wheels start settling before the action's own arrival step, which in painting brings
      // in the dryer.
      SettleWheels(self->CarGeneral());
      self->OnCarMove_ShowComplete(c);
    };
    move->OnCarMove_HideStart = [self](car::NCar_General* c) {
      if (self) self->OnCarMove_HideStart(c);
    };
    move->OnCarMove_HideComplete = [self](car::NCar_General* c) {
      if (self) self->OnCarMove_HideComplete(c);
    };
    move->Show(-1, kCarShowSpeed, delay, engine::Ease::OutSine, false);
  }
  // The car itself is not touchable in the workshop.
  if (touch::TouchController* controller = touch::TouchController::instance; controller && car->script_TouchObject)
    controller->RemoveObject(car->script_TouchObject);
}

void Workshop_Action_General::OnCarMove_HideComplete(car::NCar_General*) {
  if (OnWorkshop_Complete) OnWorkshop_Complete();
}

void Workshop_Action_General::SettleWheels(car::NCar_General* car) {
  car::NCar_Move* move = car ? car->script_Move : nullptr;
  if (!move) return;
  for (const engine::Ref<car::NCar_Whell>& wheel : move->list_Whell) {
    if (!wheel) continue;
    engine::Transform* t = wheel->tireTransform ? wheel->tireTransform : wheel->transform();
    const engine::Vector3 e = t->localEulerAngles();
    // Picks the nearest full turn, so a wheel rolls half a turn at most. At 200 degrees, 200 / 360
    // rounds to 1 and the target is 360: a turn of 160 degrees taking 0.3 * 160 / 180, about 0.27
    // s. At 90 degrees the target is 0 and the roll takes 0.15 s.
    const float upright = std::round(e.z / 360.0f) * 360.0f;
    const float turn = std::fabs(e.z - upright);
    if (turn < 0.01f) continue;
    engine::Tween::Rotate(t, {e.x, e.y, upright}, kWheelSettleHalfTurn * turn / 180.0f).SetEase(engine::Ease::OutSine);
  }
}

void Workshop_Action_General::OnButtonAnimShow(toolkit::ButtonGeneral* button) {
  if (!button) return;
  // The random starting point keeps buttons that appear together from idling in step.
  if (engine::Animator* animator = button->GetComponentInChildren<engine::Animator>())
    animator->Play("Idle", 0, engine::Random::Range(0.0f, 0.75f));
}

void Workshop_Action_General::OnButtonAnimClick(toolkit::ButtonGeneral* button) {
  if (!button) return;
  engine::Animator* animator = button->GetComponentInChildren<engine::Animator>();
  if (!animator) return;
  const std::vector<engine::AnimatorClipInfo> playing = animator->GetCurrentAnimatorClipInfo(0);
  // A tap during the happy clip is ignored, so quick taps do not ask for it again.
  if (!playing.empty() && playing[0].clip && playing[0].clip->name() == "Happy") return;
  animator->SetTrigger("happy");
}

void Workshop_Action_General::MarkChosenButton(const std::vector<toolkit::ButtonGeneral*>& buttons,
                                               const toolkit::ButtonGeneral* chosen) {
  using IDLE_SIDE = toolkit::ButtonGeneral_IdleAnimation::IDLE_SIDE;
  // When the chosen button is null or not in the list, every button ends up with none.
  for (toolkit::ButtonGeneral* button : buttons)
    if (button && button->script_Animation)
      button->script_Animation->SetIdleAnimation(button == chosen ? IDLE_SIDE::center : IDLE_SIDE::none);
}

}  // namespace levels::workshop
