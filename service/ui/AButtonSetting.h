// The buttons of the settings panel: a click bounces the button (its scale follows the panel's click curve
// for 1 / 4.44 s) and then reports it to the view; a second click during the bounce is ignored.
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "service/ui/AButton.h"
#include "service/ui/EButtonSettings.h"

namespace service {

class AButtonSetting : public AButton {
 public:
  static constexpr float kClickSpeed = 4.44f;

  // Scene data.
  EButtonSettings me_button = EButtonSettings::_NONE;
  engine::Transform* mh_trans = nullptr;  // scaled by the bounce (the button's own when not set)
  float m_clickScaleHeight = 0.12f;

  EButtonSettings _eButton() const { return me_button; }
  virtual void SetLanguage(const std::string& /*_textLocale*/) {}

  void Click(service::OnClick _onClick) override;
  // The bounce, then OnClick.
  engine::Routine IEClick() override;
  // Reports the button, then forgets the callback.
  void OnClick() override;

 protected:
  engine::Transform* ScaledTransform() const { return mh_trans ? mh_trans : transform(); }
};

void RegisterButtonSettingFields();

}  // namespace service
