/*
 * Moves a popup window and its darkening picture between a start above the view, height 0 and a
 * parked place below. Init wires the buttons and parks the window, so it has to run before the
 * first Show. Show and Hide compute a start and a finish height and hand them to MoveRoutine,
 * which fires the start hooks, writes position and opacity frame by frame and ends in
 * OnShowComplete or OnHideComplete.
 */
#include "toolkit/PopUp_General.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"
#include "view/UsefulFeatures.h"

namespace toolkit {

float PopUp_General::fade_value = 0.8f;
float PopUp_General::move_time = 0.8f;
bool PopUp_General::isPopUpShow = false;

void PopUp_General::Start() {
  if (touch::TouchController::instance) touch::TouchController::instance->AddEventReceiver(this);
}

void PopUp_General::OnDestroy() {
  if (touch::TouchController::instance) touch::TouchController::instance->RemoveEventReceiver(this);
}

void PopUp_General::Init() {
  // The hook runs before the loop, so buttons a derived popup adds to the list here are wired too.
  Init_Virtual();
  for (const auto& ref : list_PopUpButtons) {
    PopUp_Button* button = ref.get();
    if (!button) {
      engine::Log::Error("PopUp_General", "Init", gameObject()->name() + ": a button of the list is missing");
      continue;
    }
    button->InitPopUpButton();
    button->OnButtonsGeneral_Click = [this](ButtonGeneral* b) { OnPopUpButton_Click(static_cast<PopUp_Button*>(b)); };
  }
  SetFadeAlpha(0);
  if (popupContainerTransform) {
    engine::Vector3 p = popupContainerTransform->position();
    p.y = FinishY(MOVE_EVENT_TYPE::hide);
    popupContainerTransform->SetPosition(p);
  }
  gameObject()->SetActive(false);
}

void PopUp_General::Show() {
  // Reset on each showing, because a menu or resume tap of the previous one may have left it
  // false.
  isAudioFadeOut = true;
  buttonTap = nullptr;
  isPopUpShow = true;
  if (AudioController::instance) AudioController::instance->FadeAll(AudioController::FADE_TYPE::fadeOut, move_time);
  const PopUp_General_Params params{StartY(MOVE_EVENT_TYPE::show), FinishY(MOVE_EVENT_TYPE::show),
                                    engine::Ease::OutBack, MOVE_EVENT_TYPE::show};
  // Init and a finished hide leave the object inactive, so it is switched on before its move
  // starts.
  gameObject()->SetActive(true);
  StartRoutine("MoveRoutine", MoveRoutine(params));
}

void PopUp_General::Hide() {
  if (isAudioFadeOut && AudioController::instance)
    AudioController::instance->FadeAll(AudioController::FADE_TYPE::fadeIn, move_time);
  const PopUp_General_Params params{StartY(MOVE_EVENT_TYPE::hide), FinishY(MOVE_EVENT_TYPE::hide),
                                    engine::Ease::InBack, MOVE_EVENT_TYPE::hide};
  StartRoutine("MoveRoutine", MoveRoutine(params));
}

void PopUp_General::OnShowComplete() {
  OnShowComplete_Virtual();
  OnShowComplete_Event();
}

// The order matters to the hooks: the first runs while the object is still active, while
// OnGameResume and the event hook run with it inactive and isPopUpShow already false.
void PopUp_General::OnHideComplete() {
  OnHideComplete_Virtual();
  gameObject()->SetActive(false);
  isPopUpShow = false;
  OnGameResume();
  OnHideComplete_Event();
}

void PopUp_General::OnUpdateContainerPosition(engine::Vector3 pos) {
  if (popupContainerTransform) popupContainerTransform->SetPosition(pos);
}

void PopUp_General::OnPopUpButton_Click(PopUp_Button* button) {
  // A tap while the window moves (a second tap of a quick double tap, a tap during the drop-in) would start a
  // second move over the running one.
  if (IsRoutineRunning("MoveRoutine")) return;
  // Stored before the switch so that the click hooks can read which button was tapped.
  buttonTap = button;
  switch (button->buttonType) {
    case PopUp_Button::BUTTON_TYPE::close:
      OnButtonClose_Tap();
      break;
    case PopUp_Button::BUTTON_TYPE::menu:
    case PopUp_Button::BUTTON_TYPE::resume:
      // The level that follows takes charge of the sound.
      isAudioFadeOut = false;
      // The sound flag has to be cleared before this call, since the default hook calls Hide,
      // which reads it at once.
      OnButtons_Click_Virtual();
      break;
    default:
      OnButtons_Click_Virtual();
      break;
  }
}

// With CameraSize().y at 5 and a bottom offset of 2, a show starts at 7. Without a size getter the
// offset is 0.
float PopUp_General::StartY(MOVE_EVENT_TYPE met) const {
  if (met == MOVE_EVENT_TYPE::hide) return 0;
  const float below = script_objectSizeGetter ? script_objectSizeGetter->GetLocalDistance(0, -1).y : 0;
  return shell::UsefulFeatures::CameraSize().y + below;  // the window's bottom edge at the top of the view
}

// With CameraSize().y at 5 and a top offset of -2, a hide finishes at -7, which is also where Init
// parks the window.
float PopUp_General::FinishY(MOVE_EVENT_TYPE met) const {
  if (met == MOVE_EVENT_TYPE::show) return 0;
  const float above = script_objectSizeGetter ? script_objectSizeGetter->GetLocalDistance(0, 1).y : 0;
  return above - shell::UsefulFeatures::CameraSize().y;  // its top edge a view's height down
}

void PopUp_General::SetFadeAlpha(float alpha) {
  if (!fadeSpriteRenderer) return;
  fadeSpriteRenderer->color = engine::Color{1, 1, 1, alpha};
}

engine::Routine PopUp_General::MoveRoutine(PopUp_General_Params params) {
  const bool show = params.met == MOVE_EVENT_TYPE::show;
  const float from = show ? 0 : fade_value, to = show ? fade_value : 0;
  if (show) {
    OnSound_Show();
    OnShowStart_Virtual();
    OnShowStart_Event();
  } else {
    OnSound_Hide();
    OnHideStart_Virtual();
    OnHideStart_Event();
  }
  float elapsed = 0;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // Clamped because the last frame usually overshoots: 0.82 s of a 0.8 s move still gives 1.
    const float p = move_time > 0 ? std::clamp(elapsed / move_time, 0.0f, 1.0f) : 0.0f;
    const float y = params.y_from + (params.y_to - params.y_from) * engine::EaseValue(params.easeType, p);
    const float z = popupContainerTransform ? popupContainerTransform->position().z : 0;
    OnUpdateContainerPosition({0, y, z});
    // Opacity follows the plain progress, not the eased one, because the Back eases leave the 0 to
    // 1 range. Halfway through a show with fade_value 0.8 it is 0.4.
    SetFadeAlpha(from + p * (to - from));
    // Waiting before the end check gives the final position a frame of its own before the
    // completion hooks run.
    co_await engine::NextFrame{};
    if (elapsed >= move_time) break;
  }
  if (show)
    OnShowComplete();
  else
    OnHideComplete();
}

}  // namespace toolkit
