/*
 * Connects a button's touches, its show/hide animation and its press animation. Touches go to the
 * press animation, which decides when a press counts as a click and calls back OnClick_Complete();
 * without one, the release itself is the click. m_isHidden gates the touch handlers: Hide() sets
 * it and a finished show clears it. Init() has to run first, since it hooks the callbacks that
 * register the touch object.
 */
#include "toolkit/ButtonGeneral.h"

#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace toolkit {

using OBJECT_STATE = ObjectAnimation::OBJECT_STATE;

OBJECT_STATE ButtonGeneral::ButtonState() const {
  return script_ObjectAnimation ? script_ObjectAnimation->ObjectState() : OBJECT_STATE::show;
}

void ButtonGeneral::Init() {
  if (script_Animation) script_Animation->Init(this);
  if (ObjectAnimation* anim = script_ObjectAnimation.get()) {
    // The animation dies with this button's object, so `this` outlives every callback.
    anim->OnObjectAnimation_ShowStart = [this](ObjectAnimation*) { OnObjectAnimation_ShowStart_Virtual(); };
    anim->OnObjectAnimation_HideStart = [this](ObjectAnimation*) { OnObjectAnimation_HideStart_Virtual(); };
    anim->OnObjectAnimation_HideComplete = [this](ObjectAnimation*) {
      OnObjectAnimation_HideComplete_Virtual();
      if (OnButtonsGeneral_HideComplete) OnButtonsGeneral_HideComplete(this);
    };
    anim->OnObjectAnimation_ShowComplete = [this](ObjectAnimation*) {
      OnObjectAnimation_ShowComplete_Virtual();
      m_isHidden = false;
      if (touch::TouchController* controller = touch::TouchController::instance; controller && script_TouchObject)
        controller->AddObject(script_TouchObject.get());
      // Runs after the flag and the registration, so a listener that calls Hide() from here leaves
      // the button hidden and unregistered.
      if (OnButtonsGeneral_ShowComplete) OnButtonsGeneral_ShowComplete(this);
    };
    // The callbacks have to be in place by now: for a button that starts visible, this call
    // reports the show as complete before it returns.
    anim->Init();
  }
  Init_Virtual();
}

void ButtonGeneral::Show() {
  if (script_ObjectAnimation) script_ObjectAnimation->Show();
}

void ButtonGeneral::Hide() {
  m_isHidden = true;
  if (touch::TouchController* controller = touch::TouchController::instance; controller && script_TouchObject)
    controller->RemoveObject(script_TouchObject.get());
  if (script_ObjectAnimation) script_ObjectAnimation->Hide();
}

bool ButtonGeneral::IsTouchable() const { return !m_isHidden; }

void ButtonGeneral::OnClick_Complete() {
  if (soundTypeTap != SOUND_TYPE::NONE)
    if (AudioController* audio = AudioController::instance) audio->PlaySound(soundTypeTap);
  OnClick_Complete_Virtual();
  if (OnButtonsGeneral_Click) OnButtonsGeneral_Click(this);
}

void ButtonGeneral::OnTouch_Down(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (!IsTouchable()) return;
  OnTouch_Down_Virtual();
  if (script_Animation) script_Animation->OnTouch_Down();
}

void ButtonGeneral::OnTouch_Up(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (!IsTouchable()) return;
  // clickType is not consulted here: a button without a press animation clicks on release
  // whichever type is set.
  if (script_Animation)
    script_Animation->OnTouch_Up();
  else
    OnClick_Complete();
}

void ButtonGeneral::OnTouch_UpOutside(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (!IsTouchable()) return;
  if (script_Animation) script_Animation->OnTouch_UpOutside();
}

void ButtonGeneral::OnTouch_UpUniversal(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (!IsTouchable()) return;
  OnTouch_UpUniversal_Virtual();
}

}  // namespace toolkit
