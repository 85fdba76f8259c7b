// The service test panel: a 3 x 9 grid of labelled buttons in a test scene, each running one operation of the
// service interfaces through the centre. It starts the service layer itself when nothing else has, and hides
// while a screen it opened (rate, quit, interstitial, settings) is up.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "service/api/BrumoInterfaces.h"
#include "service/ui/UIButton.h"

namespace engine {
class Camera;
}

namespace service {

class UIBrumo final : public engine::Component {
 public:
  static constexpr const char* kButtonTemplate = "Brumo/UI/buttonUI";
  static constexpr int m_rowCount = 9;
  static constexpr int m_colCount = 3;

  // Installed by the service centre (service/center cannot be included from here): the running centre or
  // null, and its start-up. Empty: the panel finds no centre and cannot start one (logged).
  static std::function<IBrumoCenter*()> centerHook;
  static std::function<void(DL_OnBrumoResult)> createCenterHook;

  static UIBrumo* _this();
  // The 27 cells, 9 rows for each column, left column first; _ is an empty cell.
  static const EButtonName (&ButtonNames())[m_rowCount * m_colCount];
  // The banner position the gravity button goes to next.
  static EGravity NextGravity(EGravity _eGravity);
  // The orientation the orientation button asks for next.
  static int NextOrientation(int _orientation);

  // Scene data.
  engine::Camera* mc_camera = nullptr;
  EGravity m_bannerGravity = EGravity::BOTTOM;
  bool m_isShowUI = true;
  bool m_isBannerBackgraund = false;

  std::vector<UIButton*> ml_buttonUI;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetLanguage(int _languageID);
  void OnClickUI(EButtonName _eButtonName);
  // The settings panel opened (false) or closed (true).
  void SettingSet(bool _isStatus);
  void LayOut();

 private:
  void OnBrumoResult(EBrumoResult _eBrumoResult);
  void CreateButtons();
  void SetPanelActive(bool active);
  int m_orientation = 0;
};

void RegisterUIBrumo();

}  // namespace service
