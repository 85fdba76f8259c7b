// One advertisement unit: a network's banner, interstitial or rewarded advertisement, made and driven by its
// scenario. It keeps the unit's state, locks a price level of an external network for 37 s after a failed load,
// and reports loads, shows, clicks and rewards to its scenario and to network reporting.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "service/ads/AdUnitLoader.h"
#include "service/ads/IClientAdUnit.h"
#include "service/api/EAdUnitType.h"

namespace service {

class Scenario;

struct EAdUnitLoadFailed {
  // The unit refused the load itself (a locked price, a unit not free to load): never reported or locked.
  static constexpr int _ERROR_REFUSED_BY_UNIT = -9999;
  static constexpr int _ERROR_CODE_NETWORK_ERROR = 2;
  static constexpr int _ERROR_CODE_NO_FILL = 3;
};

class ExampleAdUnit : public IExampleAdUnit, public IOnClientAdUnit {
 public:
  // How long a failed price level of an external network stays locked.
  static constexpr long long _MIN_REQUEST_PERIOD_ADUTIN = 37;

  // Asked before a click leaves the app: calls back with true when the grown-up passed the parent gate. Empty:
  // no click ever leaves the app (logged). The service centre installs the settings' parent gate.
  using ParentGate = std::function<void(std::function<void(bool _isPassed)>)>;
  static ParentGate Install(ParentGate gate);

  // Without a client (network _ERROR never gets one) every load is refused.
  ExampleAdUnit(EAdNetworkType::E _eAdNetworkType, std::array<std::string, 3> _adUnitId, Scenario& _scenario);
  // The client is made after the unit, since it reports to it.
  void AttachClient(std::unique_ptr<IClientAdUnit> _client);
  ~ExampleAdUnit() override;

  // IExampleAdUnit
  void SetGravity(EGravity) override {}
  void Load(int _adUnitPrice, int _ruleId, const RuleCrossData* _ruleCrossData) override;
  EAdUnitStatus _eAdUnitStatus() const override { return me_adUnitStatus; }
  EAdUnitStatus Show() override;
  void Hide() override {}
  void Destroy() override;

  // IOnClientAdUnit
  void OnLoaded() override;
  void OnFailedToLoad(int _errorCode, const std::string& _errorMessage) override;
  void OnShowing() override;
  void OnClicked() override;
  void OnClosed() override {}
  void OnDestroy() override {}
  void OnRewarded() override {}

  EAdNetworkType::E GetAdNetworkType() const { return me_adNetworkType; }
  bool IsOwnNetwork() const { return static_cast<int>(me_adNetworkType) >= 0 && static_cast<int>(me_adNetworkType) < 3; }
  // Whether the price is locked now (a failed load less than 37 s ago).
  bool IsLocked(int _adUnitPrice) const;
  IClientAdUnit* client() { return mi_clientAdUnit.get(); }

 protected:
  // The load is refused (a banner: price locked; the others: busy or locked, unless they failed last).
  virtual bool IsLoadRefused(int _adUnitPrice) const;
  void Lock(int _adUnitPrice);
  EAdUnitType::E type() const;

  int m_ruleId = 0;
  std::string m_brumoAdId;
  std::array<std::string, 3> mm_adUnitsId;
  std::array<int64_t, 3> mm_timeLock{0, 0, 0};
  std::unique_ptr<IClientAdUnit> mi_clientAdUnit;
  int m_adUnitPrice = 0;
  EAdNetworkType::E me_adNetworkType = EAdNetworkType::E::_ERROR;
  EAdUnitStatus me_adUnitStatus = EAdUnitStatus::_NULL;
  Scenario& scenario_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // a parent gate answering late finds the unit gone
};

class ExampleBanner final : public ExampleAdUnit {
 public:
  using ExampleAdUnit::ExampleAdUnit;
  void SetGravity(EGravity _eGravity) override;
  void Hide() override;
  void OnLoaded() override;
  void OnClicked() override;
  void OnDestroy() override;

 protected:
  bool IsLoadRefused(int _adUnitPrice) const override { return IsLocked(_adUnitPrice); }
};

class ExampleInterstitial final : public ExampleAdUnit {
 public:
  using ExampleAdUnit::ExampleAdUnit;
  void OnClosed() override { me_adUnitStatus = EAdUnitStatus::_NULL; }
  void OnDestroy() override;
};

class ExampleReward final : public ExampleAdUnit {
 public:
  using ExampleAdUnit::ExampleAdUnit;
  void OnLoaded() override;
  void OnRewarded() override;
  void OnClosed() override;
  void OnDestroy() override;

  bool m_isRewardFinished = false;
};

}  // namespace service
