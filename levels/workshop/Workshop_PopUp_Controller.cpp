/*
 * Opens one board of choices at a time, applies the tapped choice to the car and closes again.
 * Show takes the touch lock and starts the dimming; Hide starts the reverse fade, whose completion
 * releases the lock. Paint, sticker and tyre choices change the car directly, while a decor choice
 * is passed to the owner through a callback. Init must come before the first Show, as it wires the
 * fade's unlock and the buttons.
 */
#include "levels/workshop/Workshop_PopUp_Controller.h"

#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "touch/TouchController.h"

namespace levels::workshop {

void Workshop_PopUp_Controller::SetWatchLock(bool flag) {
  if (touch::TouchController* controller = touch::TouchController::instance)
    controller->LockWatchObject(touch::TOUCH_OBJECT_TAG::def, flag);
}

void Workshop_PopUp_Controller::Init() {
  engine::Ref<Workshop_PopUp_Controller> self(this);
  if (script_Fade) {
    script_Fade->OnFade_ShowComplete = [] {};
    // The lock is released here and not in Hide, so a touch made while the screen is still dimmed
    // moves no tool.
    script_Fade->OnFade_HideComplete = [] { SetWatchLock(false); };
  } else {
    engine::Log::Error("Workshop_PopUp_Controller", "Init", "'" + gameObject()->name() + "' has no dimming");
  }
  if (button_Close) {
    button_Close->Init();
    button_Close->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->Hide();
    };
  }
  for (const engine::Ref<Workshop_PopUp_Button>& button : list_Buttons) {
    if (!button) continue;
    button->Init();
    button->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral* b) {
      // The cast relies on this handler being set only on entries of list_Buttons.
      if (self) self->OnChoice(static_cast<Workshop_PopUp_Button*>(b));
    };
  }
}

void Workshop_PopUp_Controller::Show(BOARD_TYPE _boardType) {
  if (m_isOpen) return;
  m_isOpen = true;
  boardType = _boardType;
  // Reopening during a closing fade keeps the lock: FadeShow cancels that fade, so its completion
  // does not come to release it.
  SetWatchLock(true);
  if (script_Fade) script_Fade->FadeShow();
  if (button_Close) button_Close->Show();
  for (const engine::Ref<Workshop_PopUp_Button>& button : list_Buttons)
    if (button && button->boardType == boardType) button->Show();
}

void Workshop_PopUp_Controller::Hide() {
  if (!m_isOpen) return;
  // Cleared first, so further taps on the closing board are turned away by OnChoice and by Hide
  // itself.
  m_isOpen = false;
  if (button_Close) button_Close->Hide();
  if (script_Fade)
    script_Fade->FadeHide();
  else
    SetWatchLock(false);
  // boardType still names the board being closed, so only the buttons that Show brought up are
  // hidden.
  for (const engine::Ref<Workshop_PopUp_Button>& button : list_Buttons)
    if (button && button->boardType == boardType) button->Hide();
  if (OnPopUp_HideStart) OnPopUp_HideStart();
}

void Workshop_PopUp_Controller::OnChoice(Workshop_PopUp_Button* button) {
  // A second tap that reaches a button of a board already closing chooses nothing.
  if (!m_isOpen || !button || button->boardType != boardType) return;
  car::NCar_General* car = carGeneral.get();
  // The selected car is looked up at each choice and not stored, so a later change of selection is
  // followed.
  if (!car && car::NCarsManager::instance) car = car::NCarsManager::instance->GetCarSelected();
  switch (button->boardType) {
    case BOARD_TYPE::paint:
      if (car && car->script_Draw) car->script_Draw->SetPaintColorID(button->toolID);
      break;
    case BOARD_TYPE::stickers:
      if (car && car->script_Draw) car->script_Draw->SetPaintStickID(button->toolID);
      break;
    case BOARD_TYPE::whell:
      if (car) {
        if (car->script_Move) car->script_Move->SetWhellTire(button->toolID);
        if (car->script_Animation) car->script_Animation->SetWonder();
      }
      break;
    case BOARD_TYPE::decor:
      // Runs before Hide, so the owner hears of the chosen toy before OnPopUp_HideStart.
      if (OnPopUp_DecorChoice) OnPopUp_DecorChoice(button->toolID);
      break;
  }
  if (!car && button->boardType != BOARD_TYPE::decor)
    engine::Log::Error("Workshop_PopUp_Controller", "OnChoice", "there is no car to change");
  // The board closes even when there was no car to change, so the lock is not left held.
  Hide();
}

}  // namespace levels::workshop
