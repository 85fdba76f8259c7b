// The service centre: the one object of the service layer that lives across scene loads and owns the rest.
// `Create` makes it from the "Brumo/BrumoCenter" template (its configuration is scene data there) and
// reports when its first start-up has finished.
//
// What this build's centre does: the music and sound switches in the stored preferences, the advertisement
// façade and the fader made from its template, the local store, the session timer, network reporting (off
// unless a server is named), the device data (completed by the native client's answer), the interface texts, and
// quitting. It sits above every other service library (service/api, core, ads, ui, net) and below the game.
// The settings panel stands behind the parent gate (service/ui/LayoutSettings); the dialogs do not exist yet:
// their calls answer as a declined screen would, so callers always hear back.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "service/api/BrumoInterfaces.h"
#include "service/ui/LayoutSettings.h"

namespace service {

class BrumoCenter final : public engine::Component, public IBrumoCenter, public ISettingsCenter {
 public:
  static constexpr const char* kTemplatePath = "Brumo/BrumoCenter";
  static constexpr const char* mk_musicBrumoSetting = "mk_musicBrumoSetting";
  static constexpr const char* mk_soundBrumoSetting = "mk_soundBrumoSetting";

  // The current instance; null until created.
  static IBrumoCenter* _this();
  // Creates the centre unless it exists. The callback hears _ALREADY_INSTALLED at once when it does, else
  // _INSTA on the main thread once the first start-up has finished.
  static void Create(DL_OnBrumoResult onResult);

  // Quitting, after the frame loop has ended however it ended: AppQuit unless it ran already, then the final
  // session report's answer is waited for at most `limit` (the process ends right after).
  static void FinishQuit(std::chrono::milliseconds limit);

  // Scene data.
  std::string urlYourSite;
  std::string m_eventsUID;      // analytics identifier; empty: no analytics
  std::string m_developerName;  // the maker's name in the stores (the other-apps link)
  // Analytics events are forwarded (the analytics registration's answer).
  bool m_isEventsActive = false;

  void Awake() override;
  void OnDestroy() override;
  // The session timer stands still while the application is paused.
  void OnApplicationPause(bool paused) override;

  // IBrumoCenterExtra
  const std::string& _urlYourSite() const override { return urlYourSite; }
  bool RateApp(DL_OnButtonResponce _onButtonResponce) override;
  void RateAppGotoMarket() override;
  void OpenSite() override;
  void MoreGames() override;
  void SharedLink(const std::string&, const std::string&) override {}
  void SharedImage(const std::string&, const std::string&, const std::string&) override {}
  void CheckPermissionCamera(DL_OnButtonResponce) override {}
  void AppQuitTry(DL_OnButtonResponce _onButtonResponce) override;

  // IBrumoCenter
  engine::Component* _hostComponent() override { return this; }
  bool GetMusic() override { return ReadSwitch(mk_musicBrumoSetting); }
  bool GetSound() override { return ReadSwitch(mk_soundBrumoSetting); }
  // Stored at once, so they hold over a restart; the game reads them again when the panel has closed.
  void SetMusic(bool _status) override { WriteSwitch(mk_musicBrumoSetting, _status); }
  void SetSound(bool _status) override { WriteSwitch(mk_soundBrumoSetting, _status); }
  int GetLanguage() override;  // the active interface language (English until the texts are read)
  void LoadScenaSetting(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) override;
  void GetData(DL_OnGetData _onGetData) override;
  void ChangeOrientation(int) override {}
  void AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                 float _value) override;
  // Stops the session timer, reports the session with its active seconds, tells the native client, and asks
  // the frame loop to end. Once; later calls do nothing.
  void AppQuit() override;

 private:
  bool m_isQuitting = false;
  static bool ReadSwitch(const char* key);
  static void WriteSwitch(const char* key, bool on);
  // The start-up steps, in order: local store, advertisement rules, session timer, network reporting, device
  // data, the native client's link, interface texts; then the client is asked for its identifier.
  void CreateServices();
};

void RegisterServiceComponents();

}  // namespace service
