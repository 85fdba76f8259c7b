// The legal frame of the settings panel: two cards, the privacy policy and the terms of use, each opening the
// legal text pop-up over the panel. While the pop-up is open this frame takes no clicks.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/AFrame.h"
#include "service/ui/FrameLegalDetails.h"
#include "service/ui/FrameLegalParts.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSettingFrame;

class FrameLegal : public popup::PopUpFrame, public IFrameLegal {
 public:
  static constexpr const char* kPrivacyKey = "legalprivacyPolicy";
  static constexpr const char* kTermsKey = "legaltermsOfUse";

  static inline FrameLegal* mi_this = nullptr;

  // Scene data.
  engine::Transform* mh_transButtons = nullptr;
  engine::Ref<FrameLegalDetails> mc_frameLegalDetails;
  ButtonSettingFrame* mc_buttonSettingFrame = nullptr;  // the header tab, when in the settings panel
  // [0] the privacy policy, [1] the terms of use: a card, its label and its button.
  std::array<engine::Ref<AButtonSetting>, 2> mmh_buttons;
  std::array<YImageWithBox, 2> mc_ysButtons;
  std::array<engine::TextMesh*, 2> mh_textButtons{};

  // Clicks this frame does not handle go to the panel.
  std::function<void(AButton*)> mDL_onClickPanel;

  void Init() override;
  void InitLocal() override {}
  void Show() override;
  void Hide() override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;
  void OnClick(AButton* _aButton) override;
  void OnHideFrameDetails() override;
  void OnDestroy() override;

  static FrameLegal* Create(engine::Transform* parent);
};

class LayoutSettings;

// Gives the settings panel the legal frame (behind its second header tab) and the settings frame its language
// pop-up, built in code, where the panel's layout does not carry them.
void AttachLanguageAndLegalFrames(LayoutSettings* panel);

// Registers the language and legal frames, their buttons and the scene that shows them alone with the template
// registry, after the service components (the frame bases and the settings buttons).
void RegisterLanguageAndLegalFrames();

}  // namespace service
