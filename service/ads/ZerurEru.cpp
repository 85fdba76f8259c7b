/*
 * Answers the game's advertisement calls by checking the kind's own switch first and its scenario
 * singleton second, so a call that comes too early or for a disabled kind still gets a defined
 * result. Awake publishes the object through AdsFacade, which is where _this() and _thisGet() look
 * it up. BrumoCenter creates the scenarios only after the first rules are in place, and only for
 * the kinds switched on at that moment. The settings live in the component's public fields, which
 * the registration at the end ties to text names.
 */
#include "service/ads/ZerurEru.h"

#include <memory>
#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ads/AdUnitsData.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/api/AdsFacade.h"
#include "service/ui/LayoutInterstitial.h"

namespace engine {
// Each row ties a text name to its value, so row order carries no meaning; a new EStoreType value
// needs a row here and a case in GetPackageName.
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

// Runs on a later main-thread turn, unless the façade has gone by then.
void Later(ZerurEru* self, std::function<void()> work) {
  engine::Ref<engine::Component> alive(self);
  engine::MainThreadDispatcher::Post([alive, work = std::move(work)] {
    // Tested when the turn comes, not when the work is posted; if the façade is gone, the work is
    // dropped without running.
    if (alive) work();
  });
}
}  // namespace

// Null until Awake has run and again after OnDestroy, so callers test the result.
IZerurEru* ZerurEru::_this() { return AdsFacade::mi_this; }
IZerurEruGet* ZerurEru::_thisGet() { return AdsFacade::mi_thisGet; }

// BrumoCenter::CreateServices reads the account and package name through these pointers, so the
// façade must have woken by then. A second façade that wakes takes over both.
void ZerurEru::Awake() {
  AdsFacade::mi_this = this;
  AdsFacade::mi_thisGet = this;
}
void ZerurEru::OnDestroy() {
  // If A wakes, then B, destroying A finds B published here and must leave both pointers alone.
  if (AdsFacade::mi_this != this) return;
  AdsFacade::mi_this = nullptr;
  AdsFacade::mi_thisGet = nullptr;
}

// The limit counts characters: "com.a" has 5 and gives applicationId, "com.ab" has 6 and is
// returned as configured. An empty name falls back too.
std::string ZerurEru::GetPackageName() const {
  // A configured Google Play or Amazon name this short is a placeholder: the application's own one is used.
  const auto orOwn = [this](const std::string& name) { return name.size() <= 5 ? applicationId : name; };
  switch (eStoreType) {
    case EStoreType::_GOOGLE_PLAY: return orOwn(googlePlayPackageName);
    // Huawei and Apple identifiers are returned as configured, even when empty.
    case EStoreType::_HUAWEI: return huaweiAppId;
    case EStoreType::_APPLE: return appleAppId;
    case EStoreType::_AMAZON: return orOwn(amazonPackageName);
  }
  // Reached only when eStoreType holds a number outside the four enumerators.
  return applicationId;
}

bool ZerurEru::BannerShow() {
  ScenarioBanner* banner = bannerIsUse ? ScenarioBanner::_this() : nullptr;
  return banner && banner->Show();
}

void ZerurEru::BannerHide() {
  if (ScenarioBanner* banner = bannerIsUse ? ScenarioBanner::_this() : nullptr) banner->Hide();
}

void ZerurEru::BannerSetGravity(EGravity _eGravity) {
  // Stored first because SetGravity gets no argument; the value is kept even while banners are
  // off.
  eBannerGravity = _eGravity;
  if (ScenarioBanner* banner = bannerIsUse ? ScenarioBanner::_this() : nullptr) banner->SetGravity();
}

float ZerurEru::BannerGetHeight() {
  // Calling an empty std::function would throw, so it is tested before use.
  if (!bannerIsUse || !mDL_bannerGetHeight) return 0;
  const float height = mDL_bannerGetHeight();
  // Both ends are excluded: 0.1 passes, while 1.0, -0.2 and NaN all give 0.
  return height > 0 && height < 1 ? height : 0;  // a height outside the screen is a broken answer
}

void ZerurEru::InterstitialSetPeriodShow(int _periodShow) {
  // Zero or a negative period is ignored and the previous one stays.
  if (_periodShow > 0) interstitialPeriodShow = _periodShow;
}

EAdUnitStatus ZerurEru::IsInterstitialReady() {
  if (!interstitialIsUse) return EAdUnitStatus::_NOT_USED;
  const ScenarioInterstitial* scenario = ScenarioInterstitial::_this();
  return scenario ? scenario->IsReady() : EAdUnitStatus::_NULL;
}

void ZerurEru::InterstitialShow(DL_OnInterstitialBeforeShow _onInterstitialBeforeShow,
                                DL_OnInterstitialClosed _onInterstitialClosed) {
  // Counted before any check, so requests that show nothing count as well.
  ++interstitialRequests_;
  if (!interstitialIsUse) {
    // Runs inside the caller's own call; the before-show callback is not invoked.
    if (_onInterstitialClosed) _onInterstitialClosed(EAdUnitStatus::_NOT_USED);
    return;
  }
  if (ScenarioInterstitial* scenario = ScenarioInterstitial::_this()) {
    scenario->Show(std::move(_onInterstitialBeforeShow), std::move(_onInterstitialClosed));
    return;
  }
  // Switched on but its rules are not in place yet: the request is over on a later turn, nothing was shown.
  Later(this, [done = std::move(_onInterstitialClosed)] {
    if (done) done(EAdUnitStatus::_NULL);
  });
}

int ZerurEru::RewardGetTimeToShowing() {
  // 99 marks rewards as switched off, while 0 is also the answer when the scenario does not exist
  // yet.
  if (!rewardIsUse) return 99;
  const ScenarioReward* scenario = ScenarioReward::_this();
  return scenario ? scenario->RewardGetTimeToShowing() : 0;
}

EAdUnitStatus ZerurEru::RewardIsReady() {
  if (!rewardIsUse) return EAdUnitStatus::_NOT_USED;
  const ScenarioReward* scenario = ScenarioReward::_this();
  return scenario ? scenario->IsReady() : EAdUnitStatus::_NULL;
}

namespace {
// Shared by both reward calls, which differ only in the ignore flag. Unlike the interstitial's
// fallback, a failure is reported before the call returns, with key and value handed back
// unchanged.
void Reward(bool used, bool ignore, DL_OnRewardFinished done, const std::string& key, const std::string& value) {
  ScenarioReward* scenario = used ? ScenarioReward::_this() : nullptr;
  if (scenario)
    scenario->Show(std::move(done), ignore, key, value);
  else if (done)
    done(false, key, value);  // nothing can be shown
}
}  // namespace

void ZerurEru::RewardShow(DL_OnRewardFinished _onRewardFinished, const std::string& _key, const std::string& _value) {
  Reward(rewardIsUse, false, std::move(_onRewardFinished), _key, _value);
}

void ZerurEru::RewardShowIgnore(DL_OnRewardFinished _onRewardFinished, const std::string& _key,
                                const std::string& _value) {
  Reward(rewardIsUse, true, std::move(_onRewardFinished), _key, _value);
}

void RegisterAdsComponents() {
  // The strings are separate from the C++ names, so renaming a member does not rename its field.
  // The banner height callback and the private counters are not registered and start from their
  // defaults.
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
  RegisterAdUnitsData();
  RegisterLayoutInterstitial();  // the own networks' screens
}

}  // namespace service
