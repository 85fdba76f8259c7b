// The settings panel: a full service screen that fades in behind the fader, asks the parent gate first and
// then shows the settings frame (music and sound, the language, other apps, the site, the store page). Header
// tabs switch between the settings and legal frames; the play button closes the panel.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "service/api/BrumoTypes.h"
#include "service/ui/ALayout.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSettingFrame;
class Frames;

// What the panel asks of the service centre (the centre implements it).
class ISettingsCenter {
 public:
  virtual ~ISettingsCenter() = default;
  virtual bool GetMusic() = 0;
  virtual bool GetSound() = 0;
  // Store the switch (and keep it over a restart).
  virtual void SetMusic(bool _status) = 0;
  virtual void SetSound(bool _status) = 0;
  virtual void MoreGames() = 0;
  virtual void OpenSite() = 0;
  virtual void RateAppGotoMarket() = 0;
};

class ILayoutSettings {
 public:
  virtual ~ILayoutSettings() = default;
  // _onBrumoSettingClosed(false) once the panel covers the game, (true) once it no longer does, then
  // _onBrumoFinish() when the fader has cleared.
  virtual void Show(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) = 0;
  virtual void SetTitleTexts(const std::string& /*_title1*/, const std::string& /*_title2*/) {}
};

class LayoutSettings final : public ALayout, public ILayoutSettings {
 public:
  static constexpr const char* kLayoutName = "LayoutSettings";
  static constexpr float kPositionZ = 4;

  // Makes the panel on first use (null, logged, when its layout cannot be made); later calls return it.
  static LayoutSettings* Create(ISettingsCenter* centre);
  static ILayoutSettings* _this();
  static LayoutSettings* instance();
  static ISettingsCenter* _center();

  // Scene data.
  Frames* mc_frames = nullptr;
  engine::Transform* mh_transLeft = nullptr;
  engine::Transform* mh_transRight = nullptr;
  YImage mc_ysBgFon, mc_ysTopBg;
  engine::Transform* mh_transLineCenter = nullptr;
  YImage mc_ysLineCenter;
  engine::Transform* mh_transButPlay = nullptr;
  YImageWithBox mc_ysButPlay;
  std::vector<ButtonSettingFrame*> ml_buttonFrame;  // header tabs: settings, legal, support

  void Init();
  void Show(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) override;
  void Show() override { ALayout::Show(); }
  // Whether the panel is open or opening or closing.
  bool IsOpen() const { return m_isOpen; }
  void OnResultParentControl(bool _onParentControlResponse);
  // The parent gate alone, for a step that leaves the app (an advertisement's click): the panel fades in with
  // the gate, and once it has faded out again _onAnswer hears whether the gate was passed. False at once while
  // the panel is open.
  void AskParentGate(std::function<void(bool _isPassed)> _onAnswer);
  // Fades out and closes.
  void Hide() override;

  // Clicks the frames leave to the panel: the play button and the tabs.
  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override { LayOut(false); }
  void SetOrientationLandscape() override { LayOut(true); }
  // The panel finds no clicks of its own: the shown frame does and passes these up.
  void Update() override {}
  void OnDestroy() override;

 private:
  void LayOut(bool landscape);
  void AutoCorectorForButtons();
  bool m_landscape = true;
  bool m_isOpen = false;
  DL_OnBrumoSettingClosed mDl_onBrumoSettingClosed;
  DL_OnBrumoDone mDL_onBrumoFinish;
  std::function<void(bool)> mDL_onGateOnly;  // set while the gate is asked alone
};

// Registers every component of the service screens.
void RegisterServiceUiComponents();

}  // namespace service
