// Between an advertisement unit and its client, the piece that actually loads and shows (a bridge to the
// native advertisement plugin for the external networks).
#pragma once

#include <string>

#include "service/ads/ARule.h"
#include "service/api/BrumoTypes.h"

namespace service {

class IClientAdUnit {
 public:
  virtual ~IClientAdUnit() = default;
  virtual void SetGravity(EGravity _eGravity) = 0;
  virtual void Load(const std::string& _adUnitId, int _adUnitPrice) = 0;                       // external networks
  virtual void Load(EAdNetworkType::E _network, const RuleCrossData& _ruleCrossData, int _ruleId) = 0;  // own
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  // Leaves the app for the advertiser; only ever called after the parent gate was passed.
  virtual void ClickThrough() = 0;
};

// The client's reports to its unit, on the main thread.
class IOnClientAdUnit {
 public:
  virtual ~IOnClientAdUnit() = default;
  virtual void OnLoaded() = 0;
  virtual void OnFailedToLoad(int _errorCode, const std::string& _errorMessage) = 0;
  virtual void OnShowing() = 0;
  virtual void OnClicked() = 0;
  virtual void OnClosed() = 0;
  virtual void OnDestroy() = 0;
  virtual void OnRewarded() = 0;
};

}  // namespace service
