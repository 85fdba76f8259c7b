/*
 * Runs a column of labelled buttons whose frame is switched on and off together with its header
 * tab. Clicks that carry a role are passed to the settings panel, and texts are matched to the
 * buttons by position in the two lists. A derived frame can supply its own keys through
 * SetButtonTexts.
 */
#include "service/ui/FrameTabbed.h"

#include "engine/core/GameObject.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/ButtonSettingFrame.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {

void FrameTabbed::Init() {
  AFrame::Init();
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  for (ButtonSetting* button : mmh_buttons)
    if (button && sprites) button->_yImageWithBox().SetSprite(sprites->_rect_180_angle_34_pivol_center(), {0.89f, 0.2f});
}

void FrameTabbed::Show() {
  gameObject()->SetActive(true);
  if (mc_buttonSettingFrame) mc_buttonSettingFrame->SetActiveTab(true);
  m_isPause = false;
}

void FrameTabbed::Hide() {
  if (mc_buttonSettingFrame) mc_buttonSettingFrame->SetActiveTab(false);
  m_isPause = true;
  gameObject()->SetActive(false);
}

void FrameTabbed::OnClick(AButton* _aButton) {
  // Buttons of another type or without a role stop here, and so does every click while no panel
  // exists.
  auto* button = dynamic_cast<AButtonSetting*>(_aButton);
  if (!button || button->_eButton() == EButtonSettings::_NONE) return;
  if (LayoutSettings* panel = LayoutSettings::instance()) panel->OnClick(_aButton);
}

void FrameTabbed::SetOrientationPortrait() {
  if (!mh_transButtons) return;
  const engine::Vector3 p = mh_transButtons->localPosition();
  // Only the height changes; x and depth keep their present values, so repeated turns do not shift
  // the column.
  mh_transButtons->SetLocalPosition({p.x, -0.2f, p.z});
  mh_transButtons->SetLocalScale({0.7f, 0.7f, 1});
}

void FrameTabbed::SetOrientationLandscape() {
  if (!mh_transButtons) return;
  const engine::Vector3 p = mh_transButtons->localPosition();
  mh_transButtons->SetLocalPosition({p.x, 0, p.z});
  mh_transButtons->SetLocalScale({1, 1, 1});
}

void FrameTabbed::SetLanguage(int) { SetButtonTexts(ml_textKeys); }

void FrameTabbed::SetButtonTexts(const std::vector<std::string>& keys) {
  if (!Locales::mi_this) return;
  // Stops at the shorter list: 3 keys for 2 buttons leave the third key unused.
  for (std::size_t i = 0; i < keys.size() && i < mmh_buttons.size(); ++i) {
    ButtonSetting* button = mmh_buttons[i];
    if (!button) continue;
    button->SetLanguage(Locales::mi_this->GetLocale(keys[i]));
    // The fit must follow the new text, whose width it depends on.
    Layouts::FitText(button->mh_text, 0.8f, button->m_textSize);
  }
}

}  // namespace service
