// A frame of the settings panel reached through a header tab: a column of labelled buttons. Showing it marks
// its tab active; clicks on roles it does not handle go up to the panel.
#pragma once

#include <string>
#include <vector>

#include "service/ui/AFrame.h"

namespace service {

class ButtonSetting;
class ButtonSettingFrame;

class FrameTabbed : public AFrame {
 public:
  // Scene data.
  engine::Transform* mh_transButtons = nullptr;
  ButtonSettingFrame* mc_buttonSettingFrame = nullptr;
  std::vector<ButtonSetting*> mmh_buttons;
  std::vector<std::string> ml_textKeys;  // the buttons' locale keys, in order

  void Init() override;
  void InitLocal() override {}
  void Show() override;
  void Hide() override;
  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;

 protected:
  // The buttons' texts, from the locale keys in order (a missing key leaves its button as it is).
  void SetButtonTexts(const std::vector<std::string>& keys);
};

}  // namespace service
