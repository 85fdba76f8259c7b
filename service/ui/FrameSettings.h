// The settings frame: the music and sound switches, and buttons for the language, other apps, the site and
// the app's store page.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "service/ui/FrameTabbed.h"

namespace service {

class ButtonSettingSwitch;

class IFrameSettings {
 public:
  virtual ~IFrameSettings() = default;
  // Called by the language frame once it has closed.
  virtual void OnHideFrameLanguage() = 0;
};

class FrameSettings final : public FrameTabbed, public IFrameSettings {
 public:
  static IFrameSettings* _this();
  static FrameSettings* instance();

  // Scene data.
  AFrame* mc_frameSettingsLanguage = nullptr;  // the language frame (may be absent)
  ButtonSettingSwitch* mc_butMusic = nullptr;
  ButtonSettingSwitch* mc_butSound = nullptr;
  engine::SpriteRenderer* mh_butLanguageFlag = nullptr;
  engine::Transform* mh_transSwitches = nullptr;

  void Init() override;
  void Show() override;
  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;
  void OnHideFrameLanguage() override;
  void OnDestroy() override;

 private:
  void PlaceSwitches(bool landscape);
  static bool HasLanguageChoice();
};

}  // namespace service
