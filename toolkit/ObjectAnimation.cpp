/*
 * Drives an object between two places or two scales, with objectState deciding which requests
 * count. Show() and Hide() set the progress state at once and start a tween; its first step
 * reports the start and its completion sets the final state and reports it. SetShow() and
 * SetHide() skip the tween but end in the same completion methods. The owner assigns its callbacks
 * before Init(), because Init() may already report a completed show.
 */
#include "toolkit/ObjectAnimation.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "toolkit/AudioController.h"

namespace toolkit {

using engine::Vector3;

void ObjectAnimation::Init() {
  ObjectPosition* position = script_ObjectPosition.get();
  // Computes showPos and hidePos, which a start action further down may need for its tween.
  if (position) position->Init();
  if (position && position->startVisibleType == ObjectPosition::VISIBLE_TYPE::hide) {
    // Set directly, so a hidden start reports no completion, unlike a shown one.
    objectState = OBJECT_STATE::hide;
    if (showType == SHOW_TYPE::scale) transform()->SetLocalScale({0, 0, 1});
  } else {
    if (showType == SHOW_TYPE::scale) transform()->SetLocalScale({1, 1, 1});
    ShowComplete();
  }
  if (startButtonAction == OBJECT_ACTION::hide)
    Hide();
  else if (startButtonAction == OBJECT_ACTION::show)
    Show();
}

void ObjectAnimation::Show() {
  // With nothing to move between, the state is not checked either: each call reports completion
  // again, even when already shown.
  if (!script_ObjectPosition) {
    ShowComplete();
    return;
  }
  // Repeated requests are dropped, but a show during hide_progress passes and turns the object
  // round from where it is.
  if (objectState == OBJECT_STATE::show_progress || objectState == OBJECT_STATE::show) return;
  objectState = OBJECT_STATE::show_progress;
  StartTransition(true);
}

void ObjectAnimation::Hide() {
  if (!script_ObjectPosition) {
    HideComplete();
    return;
  }
  if (objectState == OBJECT_STATE::hide_progress || objectState == OBJECT_STATE::hide) return;
  objectState = OBJECT_STATE::hide_progress;
  PlayTransitionSound(hideSoundStruct);  // at once, unlike the show sound which waits for the delay
  StartTransition(false);
}

void ObjectAnimation::StartTransition(bool toShow) {
  // On a reversal the old tween must not finish later and report the opposite state. The new one
  // is speed based: at speedValue 2, turning back after 2 units takes 1 second, plus the delay.
  engine::Tween::Kill(gameObject());
  engine::Transform* t = transform();
  const ObjectPositionAnimation_ActionStruct& action = toShow ? showStruct : hideStruct;
  if (showType == SHOW_TYPE::scale) {
    const float s = toShow ? 1.0f : 0.0f;
    m_transition = engine::Tween::Scale(t, {s, s, t->localScale().z}, action.speedValue);
  } else {
    // The places were computed in the space chosen by the ObjectPosition's own isLocal, so that
    // flag and this one have to agree.
    const Vector3 to = toShow ? script_ObjectPosition->showPos : script_ObjectPosition->hidePos;
    const float z = isLocal ? t->localPosition().z : t->position().z;  // only x and y move
    m_transition = isLocal ? engine::Tween::MoveLocal(t, {to.x, to.y, z}, action.speedValue)
                           : engine::Tween::Move(t, {to.x, to.y, z}, action.speedValue);
  }
  // The tween dies with this object, so `this` outlives every callback below.
  m_transition.SetSpeedBased().SetDelay(action.delay).SetEase(action.easeType);
  // The tween copies its step callback before each call, so the flag lives outside it.
  m_transition.OnUpdate([this, toShow, started = std::make_shared<bool>(false)] {
    if (*started) return;
    *started = true;  // the first step after the delay
    if (toShow) {
      if (OnObjectAnimation_ShowStart) OnObjectAnimation_ShowStart(this);
      PlayTransitionSound(showSoundStruct);
    } else if (OnObjectAnimation_HideStart) {
      OnObjectAnimation_HideStart(this);
    }
  });
  m_transition.OnComplete([this, toShow] { toShow ? ShowComplete() : HideComplete(); });
}

// Works from any state and reports completion even if already shown. In position mode it writes
// the whole of showPos, z included, where the tween keeps the current z.
void ObjectAnimation::SetShow() {
  // A transition still under way would otherwise land later and undo the jump.
  m_transition.Kill();
  if (showType == SHOW_TYPE::scale)
    transform()->SetLocalScale({1, 1, 1});
  else if (script_ObjectPosition)
    isLocal ? transform()->SetLocalPosition(script_ObjectPosition->showPos)
            : transform()->SetPosition(script_ObjectPosition->showPos);
  ShowComplete();
}

void ObjectAnimation::SetHide() {
  m_transition.Kill();
  if (showType == SHOW_TYPE::scale)
    transform()->SetLocalScale({0, 0, 1});
  else if (script_ObjectPosition)
    isLocal ? transform()->SetLocalPosition(script_ObjectPosition->hidePos)
            : transform()->SetPosition(script_ObjectPosition->hidePos);
  HideComplete();
}

void ObjectAnimation::ShowComplete() {
  // Set before the callbacks, so a listener that calls Hide() finds the state `show` and is not
  // turned away as a repeat.
  objectState = OBJECT_STATE::show;
  if (OnObjectAnimation_ShowComplete) OnObjectAnimation_ShowComplete(this);
  OnShowComplete_Virtual();
}

void ObjectAnimation::HideComplete() {
  objectState = OBJECT_STATE::hide;
  if (OnObjectAnimation_HideComplete) OnObjectAnimation_HideComplete(this);
  OnHideComplete_Virtual();
}

void ObjectAnimation::PlayTransitionSound(const ObjectPositionAnimation_SoundStruct& sound) {
  if (sound.soundType == SOUND_TYPE::NONE) return;
  AudioController* audio = AudioController::instance;
  if (!audio) return;
  if (sound.isPlayOnce)
    audio->PlaySoundOnce(sound.soundType);
  else
    audio->PlaySound(sound.soundType);
}

}  // namespace toolkit
