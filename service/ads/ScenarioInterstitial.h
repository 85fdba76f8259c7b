// The interstitial between levels: at most one per the façade's period, never before the child has played a
// level to its end in this run, never over an open service screen. The caller hears exactly once, on a later
// main-thread turn, how the request ended.
#pragma once

#include <memory>

#include "service/ads/Scenario.h"
#include "service/api/BrumoTypes.h"

namespace service {

class ScenarioInterstitial final : public Scenario {
 public:
  static ScenarioInterstitial* _this() { return mc_this.get(); }
  static void Create();
  static void Destroy();
  ~ScenarioInterstitial() override;

  void Show(DL_OnInterstitialBeforeShow _onInterstitialBeforeShow, DL_OnInterstitialClosed _onInterstitialClosed);
  // The advertisement has closed: the banner comes back, the caller hears _SHOWED, the next unit loads.
  void DestroyShown();

  // The first request of a run ends the first level (the menu, where the child only picks a car): it never
  // shows. Each request after it follows the period.
  int m_requests = 0;
  // A service screen (settings, parent gate, dialog) is open: requests complete with _WAIT_PERIOD.
  static void SetServiceScreenOpen(bool _isOpen) { s_serviceScreenOpen = _isOpen; }
  long long m_timeShowingLast = -999;

 protected:
  std::unique_ptr<ExampleAdUnit> CreateTemplateAdUnit(EAdNetworkType::E _network) override;

 private:
  ScenarioInterstitial() : Scenario(EAdUnitType::E::_INTERSTITIAL) {}
  // Posted to the main thread: before(false) if it was called with true, then closed(status).
  void OnShowStatus(EAdUnitStatus _status);
  void ResumeBanner();

  DL_OnInterstitialBeforeShow mDL_onBefore;
  DL_OnInterstitialClosed mDL_onClosed;
  bool m_isBannerPaused = false;
  inline static bool s_serviceScreenOpen = false;
  inline static std::unique_ptr<ScenarioInterstitial> mc_this;
};

}  // namespace service
