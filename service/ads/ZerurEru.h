// The advertisement façade the game calls. Its configuration (which networks and units are used, the banner
// strip, the interstitial period) is scene data of the service centre object. A kind switched off answers as
// the contract says for an unused unit; a kind switched on goes to its scenario (banner, interstitial, reward),
// or, before the scenario exists, answers that no unit exists (the interstitial on a later main-thread turn).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "service/api/BrumoInterfaces.h"

namespace service {

class ZerurEru final : public engine::Component, public IZerurEru, public IZerurEruGet {
 public:
  static IZerurEru* _this();
  static IZerurEruGet* _thisGet();

  // Scene data.
  std::string zerurEruAccountId;
  std::string zerurEruToken;
  EStoreType eStoreType = EStoreType::_GOOGLE_PLAY;
  EContentRating eContentRating = EContentRating::_CHILDREN;
  std::string applicationId = "com.brumo.lavimo";  // the application's own identifier
  std::string googlePlayPackageName, huaweiAppId, appleAppId, amazonPackageName;
  bool isTesting = false, isCrossPromotion = false, isExchange = false, isBrumoAdvertising = false, isAdmob = false,
       isFacebook = false, isEngineAds = false, isHuAds = false, isAppLovin = false, isIronSource = false;
  bool bannerIsUse = false;
  engine::Color backgroungColor = engine::Color(1, 1, 1, 1);
  EGravity eBannerGravity = EGravity::BOTTOM;
  bool interstitialIsUse = false;
  int interstitialPeriodShow = 60;
  bool rewardIsUse = false;

  void Awake() override;
  void OnDestroy() override;

  // IZerurEru
  const std::string& _zerurEruAccountId() const override { return zerurEruAccountId; }
  const std::string& _zerurEruToken() const override { return zerurEruToken; }
  EStoreType _eStoreType() const override { return eStoreType; }
  EContentRating _eContentRating() const override { return eContentRating; }
  std::string GetPackageName() const override;
  void BannerSetFon(bool _isShow) override { bannerFonShown_ = _isShow; }
  void BannerFonColor(engine::Color _color) override { backgroungColor = _color; }
  bool BannerShow() override;
  void BannerHide() override;
  void BannerSetGravity(EGravity _eGravity) override;
  float BannerGetHeight() override;
  void InterstitialSetPeriodShow(int _periodShow) override;
  EAdUnitStatus IsInterstitialReady() override;
  void InterstitialShow(DL_OnInterstitialBeforeShow _onInterstitialBeforeShow,
                        DL_OnInterstitialClosed _onInterstitialClosed) override;
  int RewardGetTimeToShowing() override;
  EAdUnitStatus RewardIsReady() override;
  void RewardShow(DL_OnRewardFinished _onRewardFinished, const std::string& _key, const std::string& _value) override;
  void RewardShowIgnore(DL_OnRewardFinished _onRewardFinished, const std::string& _key,
                        const std::string& _value) override;

  // IZerurEruGet
  bool _isTesting() const override { return isTesting; }
  bool _isCrossPromotion() const override { return isCrossPromotion; }
  bool _isExchange() const override { return isExchange; }
  bool _isBrumoAdvertising() const override { return isBrumoAdvertising; }
  bool _isAdmob() const override { return isAdmob; }
  bool _isFacebook() const override { return isFacebook; }
  bool _isEngineAds() const override { return isEngineAds; }
  bool _isHuAds() const override { return isHuAds; }
  bool _isAppLovin() const override { return isAppLovin; }
  bool _isIronSource() const override { return isIronSource; }
  bool _bannerIsUse() const override { return bannerIsUse; }
  engine::Color _backgroungColor() const override { return backgroungColor; }
  EGravity _eBannerGravity() const override { return eBannerGravity; }
  bool _interstitialIsUse() const override { return interstitialIsUse; }
  int _interstitialPeriodShow() const override { return interstitialPeriodShow; }
  bool _rewardIsUse() const override { return rewardIsUse; }

  // The native client's banner height as a fraction of the screen height (the service centre sets it); empty: 0.
  std::function<float()> mDL_bannerGetHeight;

  bool bannerFonShown() const { return bannerFonShown_; }
  int interstitialRequests() const { return interstitialRequests_; }  // InterstitialShow calls so far

 private:
  bool bannerFonShown_ = false;
  int interstitialRequests_ = 0;
};

void RegisterAdsComponents();

}  // namespace service
