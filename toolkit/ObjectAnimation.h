// Moves (or scales) a panel, button or tool box between its shown and hidden places with a tween, keeps a
// four-valued state, plays a sound on each transition and tells its owner when a transition starts and
// completes. The places come from an ObjectPosition; without one, Show() and Hide() complete at once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "toolkit/AudioTypes.h"
#include "toolkit/ObjectPosition.h"

namespace toolkit {

struct ObjectPositionAnimation_ActionStruct {
  float speedValue = 1.0f;  // world units a second for moves, scale units a second for scaling
  float delay = 0;          // seconds
  engine::Ease easeType = engine::Ease::Linear;
};

struct ObjectPositionAnimation_SoundStruct {
  SOUND_TYPE soundType = SOUND_TYPE::NONE;
  bool isPlayOnce = false;  // no second copy while one is alive
};

class ObjectAnimation : public engine::Component {
 public:
  enum class OBJECT_STATE : int { hide = 0, show_progress = 1, show = 2, hide_progress = 3 };
  enum class OBJECT_ACTION : int { none = 0, show = 1, hide = 2 };
  enum class SHOW_TYPE : int { position = 0, scale = 1 };

  using actionObjectAnimation = std::function<void(ObjectAnimation*)>;

  actionObjectAnimation OnObjectAnimation_ShowStart, OnObjectAnimation_ShowComplete, OnObjectAnimation_HideStart,
      OnObjectAnimation_HideComplete;

  // Scene data.
  engine::Ref<ObjectPosition> script_ObjectPosition;  // optional
  OBJECT_ACTION startButtonAction = OBJECT_ACTION::none;
  SHOW_TYPE showType = SHOW_TYPE::position;
  ObjectPositionAnimation_ActionStruct showStruct, hideStruct;
  bool isLocal = false;  // move in the parent's space
  ObjectPositionAnimation_SoundStruct showSoundStruct, hideSoundStruct;

  OBJECT_STATE objectState = OBJECT_STATE::hide;
  OBJECT_STATE ObjectState() const { return objectState; }

  virtual void OnShowComplete_Virtual() {}
  virtual void OnHideComplete_Virtual() {}
  // Places the object by its start visibility (a shown start reports the show as complete), then runs
  // startButtonAction. Called once by the owner.
  virtual void Init();

  void Show();
  void Hide();
  // Jump to the end state without a tween, reporting completion as a finished tween does.
  void SetShow();
  void SetHide();
  void SetObjectStateValue(OBJECT_STATE state) { objectState = state; }

 private:
  void StartTransition(bool toShow);
  void ShowComplete();
  void HideComplete();
  void PlayTransitionSound(const ObjectPositionAnimation_SoundStruct& sound);

  engine::TweenHandle m_transition;
};

}  // namespace toolkit
