/*
 * Stores the unit identifiers of the external networks and looks them up by network and kind. The
 * template setters registered at the end fill the records through SetUnits and Set, and
 * GetUnitType reads them back as low, medium and high. Awake publishes the component through a
 * static pointer that _this() returns, so that pointer is null before the first Awake.
 */
#include "service/ads/AdUnitsData.h"

#include "engine/core/Log.h"
#include "engine/templates/TemplateRegistry.h"

namespace service {

std::array<std::string, 3> AdUnitsDataShort::GetUnitType(EAdUnitType::E _type) const {
  switch (_type) {
    case EAdUnitType::E::_BANNER: return {m_bannerLow, m_bannerMedium, m_bannerHigh};
    case EAdUnitType::E::_INTERSTITIAL: return {m_interstitialLow, m_interstitialMedium, m_interstitialHigh};
    case EAdUnitType::E::_REWARD: return {m_rewardLow, m_rewardMedium, m_rewardHigh};
    default: return {};
  }
}

bool AdUnitsDataShort::Set(const std::vector<std::string>& _nine) {
  if (_nine.size() != 9) return false;
  // This order must match the incoming list: index 0 is the low banner, 3 the low interstitial and
  // 8 the high reward.
  std::string* fields[] = {&m_bannerLow,       &m_bannerMedium,       &m_bannerHigh,
                           &m_interstitialLow, &m_interstitialMedium, &m_interstitialHigh,
                           &m_rewardLow,       &m_rewardMedium,       &m_rewardHigh};
  for (size_t i = 0; i < 9; ++i) *fields[i] = _nine[i];
  return true;
}

const AdUnitsDataShort* AdUnitsData::Get(EAdNetworkType::E _network) const {
  switch (_network) {
    case EAdNetworkType::E::_ADMOB: return &m_admobAds;
    case EAdNetworkType::E::_FACEBOOK: return &m_facebookAds;
    case EAdNetworkType::E::_ENGINE_ADS: return &m_engineAds;
    case EAdNetworkType::E::_HUADS: return &m_huaweiAds;
    case EAdNetworkType::E::_APPLOVIN: return &m_appLovinAds;
    case EAdNetworkType::E::_IRON_SOURCE: return &m_ironSource;
    default: return nullptr;
  }
}

std::array<std::string, 3> AdUnitsData::GetUnitType(EAdNetworkType::E _network, EAdUnitType::E _type) const {
  const AdUnitsDataShort* record = Get(_network);
  // A network without a record gives three empty strings, the same answer as an unknown kind.
  return record ? record->GetUnitType(_type) : std::array<std::string, 3>{};
}

void AdUnitsData::Awake() { mi_this = this; }
void AdUnitsData::OnDestroy() {
  // Another instance may have taken the pointer over in its own Awake; destroying the older one
  // must not clear it.
  if (mi_this == this) mi_this = nullptr;
}

void AdUnitsData::SetUnits(const char* field, AdUnitsDataShort& record, const std::vector<std::string>& nine) {
  // Set checks the count before writing, so a refused list leaves the record as it was. Only the
  // nine identifiers are written, so the application identifier can be set before or after them.
  if (!record.Set(nine))
    engine::Log::Error("AdUnitsData", field,
                       "expected nine unit identifiers (banner, interstitial, reward at low, medium, high), got " +
                           std::to_string(nine.size()) + "; the network keeps empty identifiers");
}

void RegisterAdUnitsData() {
  engine::TemplateRegistry::Register<AdUnitsData>("AdUnitsData")
      .Setter("admobAppId", &AdUnitsData::SetAdmobAppId)
      .Setter("engineAdsAppId", &AdUnitsData::SetEngineAdsAppId)
      .Setter("ironSourceAppId", &AdUnitsData::SetIronSourceAppId)
      .Setter("admobUnits", &AdUnitsData::SetAdmobUnits)
      .Setter("facebookUnits", &AdUnitsData::SetFacebookUnits)
      .Setter("engineAdsUnits", &AdUnitsData::SetEngineAdsUnits)
      .Setter("huaweiUnits", &AdUnitsData::SetHuAdsUnits)
      .Setter("appLovinUnits", &AdUnitsData::SetAppLovinUnits)
      .Setter("ironSourceUnits", &AdUnitsData::SetIronSourceUnits)
      .Copier([](const AdUnitsData& from, AdUnitsData& to) {
        // Every record has to be listed here, or a copied component would lose it. The static
        // pointer is left to Awake.
        to.m_admobAds = from.m_admobAds;
        to.m_engineAds = from.m_engineAds;
        to.m_ironSource = from.m_ironSource;
        to.m_facebookAds = from.m_facebookAds;
        to.m_appLovinAds = from.m_appLovinAds;
        to.m_huaweiAds = from.m_huaweiAds;
      });
}

}  // namespace service
