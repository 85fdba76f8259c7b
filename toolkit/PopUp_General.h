// A modal popup window over a dimmed screen. Show() drops the window in from above the visible area while the
// darkening picture fades in and every playing sound fades down; a tap on one of its buttons (or Hide()) sends
// it out below the same way. Levels derive their popups from it and fill in the hooks.
//
// It is a whole-screen touch receiver: it registers with the touch controller when it starts and leaves it when
// destroyed. Its buttons are touch objects of their own, touchable only while shown (ButtonGeneral). Show() and
// Hide() do not stop a move that is running: the owner starts the opposite move after the completion hook.
// Button taps while the window moves are ignored, so a quick double tap hides it once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "toolkit/PopUp_Button.h"
#include "touch/ITouchController.h"
#include "view/objectSizeGetter.h"

namespace toolkit {

class PopUp_Manager;

class PopUp_General : public engine::Component, public touch::ITouchController {
 public:
  enum class MOVE_EVENT_TYPE : int { hide = 0, show = 1 };
  enum class POPUP_STATE : int { show_start = 0, show_complete = 1, hide_start = 2, hide_complete = 3 };

  struct PopUp_General_Params {
    float y_from = 0;
    float y_to = 0;
    engine::Ease easeType = engine::Ease::Linear;
    MOVE_EVENT_TYPE met = MOVE_EVENT_TYPE::show;
  };

  static float fade_value;  // opacity of the darkening picture when shown
  static float move_time;   // seconds of a move and of the sound fades
  static bool isPopUpShow;  // one flag for every popup: from Show() until a hide move completes

  // Scene data.
  engine::Ref<shell::objectSizeGetter> script_objectSizeGetter;  // bounds of the window
  engine::Ref<engine::SpriteRenderer> fadeSpriteRenderer;        // the full-screen darkening picture
  engine::Transform* popupContainerTransform = nullptr;          // the window that moves
  std::vector<engine::Ref<PopUp_Button>> list_PopUpButtons;

  PopUp_Manager* manager = nullptr;
  PopUp_Button* buttonTap = nullptr;  // the last tapped button
  bool isAudioFadeOut = true;         // whether the hide move fades the sounds back in

  void Start() override;
  void OnDestroy() override;

  // Called once by the owning level before first use: leaves the popup hidden and its object inactive.
  void Init();
  void Show();
  void Hide();
  void AddEventListener(PopUp_Manager* _manager) { manager = _manager; }

 protected:
  virtual void OnShowComplete_Virtual() {}
  virtual void OnHideComplete_Virtual() {}
  virtual void OnShowStart_Virtual() {}
  virtual void OnHideStart_Virtual() {}
  virtual void OnButtons_Click_Virtual() { Hide(); }
  virtual void Init_Virtual() {}
  virtual void OnButtonClose_Tap() { Hide(); }
  virtual void OnSound_Show() {}
  virtual void OnSound_Hide() {}
  virtual void OnGameResume() {}
  virtual void OnShowStart_Event() {}
  virtual void OnShowComplete_Event() {}
  virtual void OnHideStart_Event() {}
  virtual void OnHideComplete_Event() {}
  virtual void OnShowComplete();
  virtual void OnHideComplete();
  virtual void OnUpdateContainerPosition(engine::Vector3 pos);

 private:
  void OnPopUpButton_Click(PopUp_Button* button);
  // World y of the window at the start or the finish of a move.
  float StartY(MOVE_EVENT_TYPE met) const;
  float FinishY(MOVE_EVENT_TYPE met) const;
  void SetFadeAlpha(float alpha);
  engine::Routine MoveRoutine(PopUp_General_Params params);
};

}  // namespace toolkit
