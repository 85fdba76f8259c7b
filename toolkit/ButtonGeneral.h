// Every tappable control of the game. It ties together a touch object that delivers the presses, an
// optional show/hide animation (the button is touchable only while shown: it registers with the touch
// controller when its show completes and unregisters the moment it is told to hide) and an optional press
// animation. A completed click plays the tap sound, calls the hook, then the click callback.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/AudioTypes.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "toolkit/ObjectAnimation.h"
#include "touch/ITouchObject.h"
#include "touch/TouchObject.h"

namespace toolkit {

class ButtonGeneral : public engine::Component, public touch::ITouchObject_Down, public touch::ITouchObject_Up {
 public:
  enum class CLICK_TYPE : int { up = 0, down = 1 };

  using actionButtonGeneral = std::function<void(ButtonGeneral*)>;

  actionButtonGeneral OnButtonsGeneral_Click, OnButtonsGeneral_ShowComplete, OnButtonsGeneral_HideComplete;

  // Scene data.
  CLICK_TYPE clickType = CLICK_TYPE::up;
  SOUND_TYPE soundTypeTap = SOUND_TYPE::NONE;
  engine::Ref<ButtonGeneral_Animation> script_Animation;  // optional
  engine::Ref<touch::TouchObject> script_TouchObject;
  engine::Ref<ObjectAnimation> script_ObjectAnimation;  // optional

  // The show/hide state, or `show` for a button without a show/hide animation.
  ObjectAnimation::OBJECT_STATE ButtonState() const;

  // Called once by the level or panel that owns the button.
  void Init();
  void Show();
  // Unregisters the touch object at once, then hides.
  void Hide();
  void OnClick_Complete();

  // touch::ITouchObject_Down, touch::ITouchObject_Up
  void OnTouch_Down(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_Up(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_UpOutside(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_UpUniversal(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;

 protected:
  virtual void OnObjectAnimation_HideComplete_Virtual() {}
  virtual void OnObjectAnimation_ShowComplete_Virtual() {}
  virtual void OnObjectAnimation_HideStart_Virtual() {}
  virtual void OnObjectAnimation_ShowStart_Virtual() {}
  virtual void OnClick_Complete_Virtual() {}
  virtual void Init_Virtual() {}
  virtual void OnTouch_Down_Virtual() {}
  virtual void OnTouch_UpUniversal_Virtual() {}

 private:
  // Between Hide() and the next show completion no touch event reaches the button, even from a finger that
  // was already down: the touch controller applies the unregistration on its worker thread, which may run
  // after the next frame's release.
  bool IsTouchable() const;
  bool m_isHidden = false;
};

}  // namespace toolkit
