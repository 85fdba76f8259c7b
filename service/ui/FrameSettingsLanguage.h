// The language pop-up of the settings panel: every available language as a card with its flag and its name in
// its own script, the active one in the active colour. It slides up over a dimmed screen; a card switches the
// interface language at once (the pop-up's own texts follow); the back button pushes the language to every
// other service view, slides the pop-up away and then tells the settings frame.
//
// All 43 languages stay on one screen: the cards stand in a grid of five columns in landscape and three in
// portrait, sized to the screen.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/ButtonSettingsLanguage.h"
#include "service/ui/FrameLegalParts.h"
#include "service/ui/YImage.h"

namespace service {

class FrameSettingsLanguage : public popup::PopUpFrame {
 public:
  static constexpr const char* kTitleKey = "ButtonsLanguagelanChoose";
  static constexpr float kShowSpeed = 1.8f, kHideSpeed = 2.1f;

  // Scene data.
  engine::Transform* mh_transButBack = nullptr;
  YImageWithBox mc_ysButBack;
  YImage mc_ysBgFon;
  engine::Transform* mh_transListButtonsLanguages = nullptr;
  engine::Ref<ButtonSettingsLanguage> mc_buttonSettingsLanguage_OR;
  engine::TextMesh* mh_textTitle = nullptr;

  std::vector<engine::Ref<ButtonSettingsLanguage>> ml_buttonSetingLanguageItems;
  engine::Ref<ButtonSettingsLanguage> mc_buttonSettingsLanguageActive;

  // Called when the hide slide has ended; without it the settings frame's OnHideFrameLanguage is.
  std::function<void()> mDL_onHideFrameLanguage;

  void Init() override;
  void InitLocal() override;
  void Show() override;
  void Hide() override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;
  void OnClick(AButton* _aButton) override;
  engine::Routine IEShow() override;
  engine::Routine IEHide() override;

  // The pop-up made in code under parent (a template button, title, back button and background), after Init.
  static FrameSettingsLanguage* Create(engine::Transform* parent);

 private:
  void PlaceButtons(bool landscape);
  bool m_isLandscape = true;
};

}  // namespace service
