/*
 * Picks the washing or painting action from the level the workshop was entered from and runs it
 * until the car leaves. Init_First prepares both actions and links their completion to the level's
 * end; Init then sets up the background, buttons and parallax and brings the car in. Touches on
 * empty space go to the current action as tool moves, and the next button starts its exit.
 */
#include "levels/workshop/Workshop_General.h"

#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/LevelPrefabController.h"
#include "touch/TouchController.h"

namespace levels::workshop {

using shell::LEVEL_TYPE;

Workshop_General::Visit Workshop_General::VisitFor(LEVEL_TYPE enteredFrom) {
  // The wash names Workshop as the next level, so after that reload the previous level is no
  // longer Introduction and the painting visit follows.
  if (enteredFrom == LEVEL_TYPE::Introduction) return {ACTION_TYPE::washing, LEVEL_TYPE::Workshop};
  return {ACTION_TYPE::painting, LEVEL_TYPE::Introduction};
}

Workshop_Action_General* Workshop_General::CurAction() const {
  return curActionType == ACTION_TYPE::washing ? script_Washing.get() : script_Painting.get();
}

void Workshop_General::Init_First() {
  engine::Ref<Workshop_General> self(this);
  // Both actions are prepared whichever visit this is, because the current one is only chosen in
  // Init.
  for (Workshop_Action_General* action : {script_Washing.get(), script_Painting.get()}) {
    if (!action) continue;
    action->Init();
    action->OnWorkshop_Complete = [self] {
      if (self) self->OnLevelComplete();
    };
  }
}

void Workshop_General::Init() {
  const Visit visit = VisitFor(shell::LevelPrefabController::prevLevelType);
  // Set before anything below, since the backgrounds and CurAction() depend on it.
  curActionType = visit.action;
  nextLevel = visit.nextLevel;

  if (script_Washing && script_Washing->bgGO) script_Washing->bgGO->SetActive(curActionType == ACTION_TYPE::washing);
  if (script_Painting && script_Painting->bgGO)
    script_Painting->bgGO->SetActive(curActionType == ACTION_TYPE::painting);

  engine::Ref<Workshop_General> self(this);
  if (button_Back) {
    button_Back->Init();
    button_Back->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->OnBack();
    };
    button_Back->Show();
  }
  if (button_Next) {
    button_Next->Init();
    button_Next->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->OnButtonNext_Click();
    };
    button_Next->Show();
  }
  if (script_ParalaxClouds) {
    script_ParalaxClouds->Init();
    script_ParalaxClouds->SetSpeed(kCloudsSpeed, 0, engine::Ease::Linear);
  }
  if (script_ParalaxCars) {
    script_ParalaxCars->Init();
    script_ParalaxCars->SetSpeed(kCarsSpeed, 0, engine::Ease::Linear);
  }
  if (Workshop_Action_General* action = CurAction())
    action->CarShow(kCarShowDelay);
  else
    engine::Log::Error("Workshop_General", "Init", "the workshop has no action for this visit");
}

void Workshop_General::OnButtonNext_Click() {
  if (m_isEnding) return;
  Workshop_Action_General* action = CurAction();
  car::NCar_General* car = action ? action->CarGeneral() : nullptr;
  // A car still driving in or out refuses the click without setting the flag, so a later click can
  // still end the action.
  if (car && car->script_Move && car->script_Move->IsMove()) return;
  // Raised before CarHide so a second click cannot start the exit again; nothing here lowers it.
  m_isEnding = true;
  if (button_Next) button_Next->Hide();
  if (button_Back) button_Back->Hide();
  if (action) action->CarHide();
}

void Workshop_General::OnTouchSimple_Down(const std::vector<engine::Touch>& touches, int objectDownCount) {
  // A touch that landed on an object, such as a button, must not also drag the tool.
  if (objectDownCount > 0 || touches.empty()) return;
  touch::TouchController* controller = touch::TouchController::instance;
  // The choice board holds this lock while it is open and until its dimming has gone.
  if (!controller || controller->CheckLockWatchObject(touch::TOUCH_OBJECT_TAG::def)) return;
  const touch::TouchStruct* finger = controller->GetSimpleTouchStruct(touches.front().fingerId);
  if (!finger) return;
  // The position comes from the first finger alone, while the action receives the whole list.
  if (Workshop_Action_General* action = CurAction())
    action->SetToolMove(finger->curPositionStruct.WorldPos(), touches);
}

}  // namespace levels::workshop
