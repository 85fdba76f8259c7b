// The external networks' unit identifiers, settings of the service centre object: per network an application
// identifier (where the network has one) and nine unit identifiers, banner, interstitial and reward each at the
// low, medium and high price.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "service/api/EAdUnitType.h"
#include "service/net/EAdNetworkType.h"

namespace service {

struct AdUnitsDataShort {
  std::string m_bannerLow, m_bannerMedium, m_bannerHigh;
  std::string m_interstitialLow, m_interstitialMedium, m_interstitialHigh;
  std::string m_rewardLow, m_rewardMedium, m_rewardHigh;

  virtual ~AdUnitsDataShort() = default;
  virtual std::string GetAppId() const { return {}; }
  // [low, medium, high] of banners, interstitials or rewards; three empty strings for any other kind.
  std::array<std::string, 3> GetUnitType(EAdUnitType::E _type) const;
  // From the nine identifiers in that order; another count is refused (false).
  bool Set(const std::vector<std::string>& _nine);
};

struct AdUnitsDataFull final : AdUnitsDataShort {
  std::string m_AppId;
  std::string GetAppId() const override { return m_AppId; }
};

class AdUnitsData final : public engine::Component {
 public:
  static const AdUnitsData* _this() { return mi_this; }

  AdUnitsDataFull m_admobAds, m_engineAds, m_ironSource;
  AdUnitsDataShort m_facebookAds, m_appLovinAds, m_huaweiAds;

  const AdUnitsDataFull& GetAdmob() const { return m_admobAds; }
  const AdUnitsDataShort& GetFacebook() const { return m_facebookAds; }
  const AdUnitsDataFull& GetEngineAds() const { return m_engineAds; }
  const AdUnitsDataShort& GetAppLovin() const { return m_appLovinAds; }
  const AdUnitsDataShort& GetHuAds() const { return m_huaweiAds; }
  const AdUnitsDataFull& GetIronSource() const { return m_ironSource; }
  // The record of an external network; null for the others.
  const AdUnitsDataShort* Get(EAdNetworkType::E _network) const;
  std::array<std::string, 3> GetUnitType(EAdNetworkType::E _network, EAdUnitType::E _type) const;

  void Awake() override;
  void OnDestroy() override;

  // Template setters: nine identifiers each (banner, interstitial, reward; low, medium, high).
  void SetAdmobUnits(std::vector<std::string> v) { SetUnits("admobUnits", m_admobAds, v); }
  void SetFacebookUnits(std::vector<std::string> v) { SetUnits("facebookUnits", m_facebookAds, v); }
  void SetEngineAdsUnits(std::vector<std::string> v) { SetUnits("engineAdsUnits", m_engineAds, v); }
  void SetHuAdsUnits(std::vector<std::string> v) { SetUnits("huaweiUnits", m_huaweiAds, v); }
  void SetAppLovinUnits(std::vector<std::string> v) { SetUnits("appLovinUnits", m_appLovinAds, v); }
  void SetIronSourceUnits(std::vector<std::string> v) { SetUnits("ironSourceUnits", m_ironSource, v); }
  void SetAdmobAppId(std::string v) { m_admobAds.m_AppId = std::move(v); }
  void SetEngineAdsAppId(std::string v) { m_engineAds.m_AppId = std::move(v); }
  void SetIronSourceAppId(std::string v) { m_ironSource.m_AppId = std::move(v); }

 private:
  static void SetUnits(const char* field, AdUnitsDataShort& record, const std::vector<std::string>& nine);
  inline static const AdUnitsData* mi_this = nullptr;
};

void RegisterAdUnitsData();

}  // namespace service
