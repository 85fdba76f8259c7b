// The base of every service screen: its texts follow the interface language, its layout the screen
// orientation, and its buttons are found under the finger through the service camera.
//
// Click detection: the first finger down over a button presses it; lifting that finger over the same button
// is a click, which the button answers with its own animation and then reports to OnClick. Sliding off before
// letting go, a cancelled touch, or a view that is disabled, paused or inactive clicks nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace service {

class AButton;

class IAView {
 public:
  virtual ~IAView() = default;
  virtual void SetLanguage(int _languageID) = 0;
  virtual void SetOrientationPortrait() = 0;
  virtual void SetOrientationLandscape() = 0;
  virtual void Hide() = 0;
};

class AView : public engine::Component, public IAView {
 public:
  // Scene data: the prefix of this view's locale keys.
  std::string m_keyCategory;
  const std::string& _keyCategory() const { return m_keyCategory; }

  void Update() override;
  void OnDisable() override;
  virtual void OnClick(AButton* _aButton) = 0;
  void Hide() override;

  // The button whose collider lies in front at a screen point (pixels from the bottom left), seen through the
  // service camera; null when none or without a camera.
  static AButton* ButtonAt(engine::Vector2 screenPosition);

 protected:
  // True while the view takes no clicks (a frame that is sliding in or out).
  virtual bool IsClickPaused() const { return false; }

 private:
  engine::Ref<AButton> pressed_;
  int pressedFinger_ = -1;
};

}  // namespace service
