#include "service/ads/ZerurEru.h"

#include <memory>
#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {
template <>
struct EnumNames<service::EStoreType> {
  using S = service::EStoreType;
  static constexpr std::pair<const char*, S> kNames[] = {
      {"_GOOGLE_PLAY", S::_GOOGLE_PLAY}, {"_HUAWEI", S::_HUAWEI}, {"_APPLE", S::_APPLE}, {"_AMAZON", S::_AMAZON}};
};
template <>
struct EnumNames<service::EContentRating> {
  using R = service::EContentRating;
  static constexpr std::pair<const char*, R> kNames[] = {
      {"_CHILDREN", R::_CHILDREN}, {"_TEEN", R::_TEEN}, {"_ADULT", R::_ADULT}};
};
template <>
struct EnumNames<service::EGravity> {
  using G = service::EGravity;
  static constexpr std::pair<const char*, G> kNames[] = {{"TOP", G::TOP},
                                                         {"BOTTOM", G::BOTTOM},
                                                         {"TOP_LEFT", G::TOP_LEFT},
                                                         {"TOP_RIGHT", G::TOP_RIGHT},
                                                         {"BOTTOM_LEFT", G::BOTTOM_LEFT},
                                                         {"BOTTOM_RIGHT", G::BOTTOM_RIGHT}};
};
}  // namespace engine

namespace service {
namespace {
ZerurEru* gAds = nullptr;

// Runs on a later main-thread turn, unless the façade has gone by then.
void Later(ZerurEru* self, std::function<void()> work) {
  engine::Ref<engine::Component> alive(self);
  engine::MainThreadDispatcher::Post([alive, work = std::move(work)] {
    if (alive) work();
  });
}
}  // namespace

IZerurEru* ZerurEru::_this() { return gAds; }
IZerurEruGet* ZerurEru::_thisGet() { return gAds; }

void ZerurEru::Awake() { gAds = this; }
void ZerurEru::OnDestroy() {
  if (gAds == this) gAds = nullptr;
}

std::string ZerurEru::GetPackageName() const {
  // A configured Google Play or Amazon name this short is a placeholder: the application's own one is used.
  const auto orOwn = [this](const std::string& name) { return name.size() <= 5 ? applicationId : name; };
  switch (eStoreType) {
    case EStoreType::_GOOGLE_PLAY: return orOwn(googlePlayPackageName);
    case EStoreType::_HUAWEI: return huaweiAppId;
    case EStoreType::_APPLE: return appleAppId;
    case EStoreType::_AMAZON: return orOwn(amazonPackageName);
  }
  return applicationId;
}

bool ZerurEru::BannerShow() { return false; }  // no banner unit is ever ready in this build

void ZerurEru::InterstitialSetPeriodShow(int _periodShow) {
  if (_periodShow > 0) interstitialPeriodShow = _periodShow;
}

EAdUnitStatus ZerurEru::IsInterstitialReady() {
  return interstitialIsUse ? EAdUnitStatus::_NULL : EAdUnitStatus::_NOT_USED;
}

void ZerurEru::InterstitialShow(DL_OnInterstitialBeforeShow, DL_OnInterstitialClosed _onInterstitialClosed) {
  ++interstitialRequests_;
  if (!interstitialIsUse) {
    if (_onInterstitialClosed) _onInterstitialClosed(EAdUnitStatus::_NOT_USED);
    return;
  }
  // Switched on but no unit exists: the request is over on a later turn, nothing was shown.
  Later(this, [done = std::move(_onInterstitialClosed)] {
    if (done) done(EAdUnitStatus::_NULL);
  });
}

EAdUnitStatus ZerurEru::RewardIsReady() { return rewardIsUse ? EAdUnitStatus::_NULL : EAdUnitStatus::_NOT_USED; }

void ZerurEru::RewardShow(DL_OnRewardFinished _onRewardFinished, const std::string& _key, const std::string& _value) {
  RewardShowIgnore(std::move(_onRewardFinished), _key, _value);
}

void ZerurEru::RewardShowIgnore(DL_OnRewardFinished _onRewardFinished, const std::string& _key,
                                const std::string& _value) {
  if (_onRewardFinished) _onRewardFinished(false, _key, _value);  // nothing can be shown
}

void RegisterAdsComponents() {
  engine::TemplateRegistry::Register<ZerurEru>("ZerurEru")
      .Field("zerurEruAccountId", &ZerurEru::zerurEruAccountId)
      .Field("zerurEruToken", &ZerurEru::zerurEruToken)
      .Field("eStoreType", &ZerurEru::eStoreType)
      .Field("eContentRating", &ZerurEru::eContentRating)
      .Field("applicationId", &ZerurEru::applicationId)
      .Field("googlePlayPackageName", &ZerurEru::googlePlayPackageName)
      .Field("huaweiAppId", &ZerurEru::huaweiAppId)
      .Field("appleAppId", &ZerurEru::appleAppId)
      .Field("amazonPackageName", &ZerurEru::amazonPackageName)
      .Field("isTesting", &ZerurEru::isTesting)
      .Field("isCrossPromotion", &ZerurEru::isCrossPromotion)
      .Field("isExchange", &ZerurEru::isExchange)
      .Field("isBrumoAdvertising", &ZerurEru::isBrumoAdvertising)
      .Field("isAdmob", &ZerurEru::isAdmob)
      .Field("isFacebook", &ZerurEru::isFacebook)
      .Field("isEngineAds", &ZerurEru::isEngineAds)
      .Field("isHuAds", &ZerurEru::isHuAds)
      .Field("isAppLovin", &ZerurEru::isAppLovin)
      .Field("isIronSource", &ZerurEru::isIronSource)
      .Field("bannerIsUse", &ZerurEru::bannerIsUse)
      .Field("backgroungColor", &ZerurEru::backgroungColor)
      .Field("eBannerGravity", &ZerurEru::eBannerGravity)
      .Field("interstitialIsUse", &ZerurEru::interstitialIsUse)
      .Field("interstitialPeriodShow", &ZerurEru::interstitialPeriodShow)
      .Field("rewardIsUse", &ZerurEru::rewardIsUse);
}

}  // namespace service
