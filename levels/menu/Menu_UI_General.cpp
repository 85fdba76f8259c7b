/*
 * Shows and hides groups of buttons as panels and moves the menu from one panel to the next. Hide
 * stores the action that is to follow, the buttons report as they finish, and the last report
 * hands the stored action to the controller, which opens the matching panel. A click on play, for
 * example, hides the main panel with select_car, and the car selection appears only after the main
 * panel's buttons are gone. Init has to run before Show or Hide, because it installs the button
 * handlers this chain depends on.
 */
#include "levels/menu/Menu_UI_General.h"

#include "engine/core/Log.h"
#include "service/center/BrumoCenter.h"
#include "shell/GameMainClass.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace levels::menu {

using toolkit::ButtonGeneral;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

void Menu_UI_General::Init() {
  engine::Ref<Menu_UI_General> self(this);
  for (const auto& button : list_Buttons) {
    // A gap in the list is logged and skipped here, and the other loops skip it too, so the
    // remaining buttons still work as a panel.
    if (!button) {
      engine::Log::Error("Menu_UI_General", "Init", "panel '" + gameObject()->name() + "' lists a missing button");
      continue;
    }
    button->OnButtonsGeneral_Click = [self](ButtonGeneral* b) {
      if (self) self->OnButtons_Click(b);
    };
    button->OnButtonsGeneral_ShowComplete = [self](ButtonGeneral* b) {
      if (self) self->OnButtonShow_Complete(b);
    };
    button->OnButtonsGeneral_HideComplete = [self](ButtonGeneral* b) {
      if (self) self->OnButtonHide_Complete(b);
    };
    button->Init();
  }
  Init_Virtual();
}

void Menu_UI_General::Show() {
  Show_Virtual();
  for (const auto& button : list_Buttons)
    if (button) button->Show();
}

void Menu_UI_General::Hide(ACTION_TYPE _nextAction) {
  Hide_Virtual(_nextAction);
  // Stored before any button is told to hide, so a button that finishes at once reports this
  // action and not the previous one.
  nextActionType = _nextAction;
  for (const auto& button : list_Buttons)
    if (button) button->Hide();
}

// Missing buttons do not hold the panel back. The question is asked only from a button's own
// completion, so at least one button has to finish before the panel reports.
bool Menu_UI_General::AllButtonsIn(OBJECT_STATE state) const {
  for (const auto& button : list_Buttons)
    if (button && button->ButtonState() != state) return false;
  return true;
}

// Runs once per finished button. With three buttons ending one after another, the first two calls
// return here and the third reports the panel as shown.
void Menu_UI_General::OnButtonShow_Complete(ButtonGeneral* /*button*/) {
  if (!AllButtonsIn(OBJECT_STATE::show)) return;
  OnShow_Complete();
  if (OnUI_ShowComplete) OnUI_ShowComplete(nextActionType);
}

void Menu_UI_General::OnButtonHide_Complete(ButtonGeneral* /*button*/) {
  if (!AllButtonsIn(OBJECT_STATE::hide)) return;
  OnHide_Complete();
  if (OnUI_HideComplete) OnUI_HideComplete(nextActionType);
}

void Menu_UI_Menu::OnButtons_Click(ButtonGeneral* button) {
  service::IBrumoCenter* centre = service::BrumoCenter::_this();
  if (button == button_Play.get()) {
    Hide(ACTION_TYPE::select_car);
  } else if (button == button_Exit.get()) {
    shell::GameMainClass::AskToQuit();
  } else if (button == button_Rate.get()) {
    // Leaves before touches are switched off, since without a centre no closing call would switch
    // them on again.
    if (!centre) return;
    if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(false);
    // The panel covers the game: audio pauses while it is open; the switches may have changed when it closes.
    centre->LoadScenaSetting(
        [](bool closed) {
          toolkit::AudioController* audio = toolkit::AudioController::instance;
          if (!closed) {
            if (audio) audio->SetPauseOn();
            return;
          }
          if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(true);
          if (audio) {
            // The changed switches are taken over before the pause ends, so sound resumes under
            // the new settings.
            audio->UpdateChange();
            audio->SetPauseOff();
          }
        },
        [] {});
  }
}

void Menu_UI_CarSelect::OnButtons_Click(ButtonGeneral* button) {
  if (button == button_Back.get()) Hide(ACTION_TYPE::menu);
}

void Menu_UI_Controller::Init() {
  engine::Ref<Menu_UI_Controller> self(this);
  // The casts give both panels the one pointer type that a braced list needs.
  for (Menu_UI_General* panel : {static_cast<Menu_UI_General*>(script_UIMenu.get()),
                                 static_cast<Menu_UI_General*>(script_UICarSelect.get())}) {
    if (!panel) {
      engine::Log::Error("Menu_UI_Controller", "Init", "a panel is missing from the menu template");
      continue;
    }
    panel->OnUI_ShowComplete = [](Menu_UI_General::ACTION_TYPE) {};
    panel->OnUI_HideComplete = [self](Menu_UI_General::ACTION_TYPE action) {
      if (self) self->OnUI_HideComplete(action);
    };
  }
  if (script_UIMenu) script_UIMenu->Init();
  if (script_UICarSelect) script_UICarSelect->Init();
}

void Menu_UI_Controller::Show_Menu() {
  if (script_UIMenu) script_UIMenu->Show();
}

void Menu_UI_Controller::Show_CarSelect() {
  if (script_UICarSelect) script_UICarSelect->Show();
}

void Menu_UI_Controller::Hide_CarSelect() {
  if (script_UICarSelect) script_UICarSelect->Hide(Menu_UI_General::ACTION_TYPE::play);
}

void Menu_UI_Controller::OnUI_HideComplete(Menu_UI_General::ACTION_TYPE action) {
  switch (action) {
    case Menu_UI_General::ACTION_TYPE::select_car: Show_CarSelect(); break;
    case Menu_UI_General::ACTION_TYPE::menu: Show_Menu(); break;
    // No panel follows play: the car has been picked and the level is already counting down to its
    // end.
    case Menu_UI_General::ACTION_TYPE::play: break;
  }
}

}  // namespace levels::menu
