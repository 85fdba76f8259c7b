// The scenario server's rule answers, through the whole rule engine: parsing, the stored-rules fallback, rule
// creation and the scenarios loading their units (no plugin classes: every load fails on the next turn).
#include <memory>

#include "engine/core/Dispatcher.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/ads/Varnex.h"
#include "service/api/AdsFacade.h"
#include "service/core/dbLocal.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Every kind and network switched on, so every rule the answer names is made.
struct AllOn final : service::IZerurEruGet {
  // The one switch that answers false; all the other yes-or-no getters here return true.
  bool _isTesting() const override { return false; }
  bool _isCrossPromotion() const override { return true; }
  bool _isExchange() const override { return true; }
  bool _isBrumoAdvertising() const override { return true; }
  bool _isAdmob() const override { return true; }
  bool _isFacebook() const override { return true; }
  bool _isEngineAds() const override { return true; }
  bool _isHuAds() const override { return true; }
  bool _isAppLovin() const override { return true; }
  bool _isIronSource() const override { return true; }
  bool _bannerIsUse() const override { return true; }
  engine::Color _backgroungColor() const override { return engine::Color(1, 1, 1, 1); }
  service::EGravity _eBannerGravity() const override { return service::EGravity::BOTTOM; }
  bool _interstitialIsUse() const override { return true; }
  int _interstitialPeriodShow() const override { return 30; }
  bool _rewardIsUse() const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  // Both objects are static because their addresses are handed out below, to PlayerPrefs::Install
  // and to mi_thisGet, so they have to outlive the call that sets them up.
  static platform::MemoryPrefs prefs;
  static AllOn config;
  // The initialiser of a static runs on the first input only; later inputs go on with the same
  // store and config.
  static const bool ready = [] {
    platform::PlayerPrefs::Install(&prefs);
    service::dbLocal::Create();
    service::AdsFacade::mi_thisGet = &config;
    return true;
  }();
  (void)ready;
  service::Varnex::Create({}, nullptr);
  service::ScenarioBanner::Create();
  service::ScenarioInterstitial::Create();
  service::ScenarioReward::Create();
  const std::string answer(fuzz::Text(data, size));
  // The same text goes in twice, as the init answer for _SELECT and then as the scenario answer
  // for _ALL, so one input drives both entry points.
  service::Varnex::OnInit(service::EAdUnitType::E::_SELECT, answer);
  service::Varnex::OnScenarioGet(service::EAdUnitType::E::_ALL, answer, false);
  // A failed load is reported on a later turn and may queue more work, so the queue is drained
  // several times while the scenarios still exist. The fixed count keeps work that requeues itself
  // from prolonging this loop.
  for (int turn = 0; turn < 4; ++turn) engine::MainThreadDispatcher::Drain();
  service::ScenarioBanner::Destroy();
  service::ScenarioInterstitial::Destroy();
  service::ScenarioReward::Destroy();
  service::Varnex::Destroy();
  // Drops what is still queued after the last drain, so no callback of this input runs during the
  // next one, when its scenarios are gone.
  engine::MainThreadDispatcher::Clear();
  return 0;
}
