// What the game sees of the service layer: the service centre, the advertisement façade with its
// configuration, the full-screen fader, and the audio interface the game implements for the service layer.
#pragma once

#include <string>

#include "service/api/BrumoTypes.h"

namespace engine {
class Component;
}

namespace service {

// The second half of the service centre (same object as IBrumoCenter).
class IBrumoCenterExtra {
 public:
  virtual ~IBrumoCenterExtra() = default;
  virtual const std::string& _urlYourSite() const = 0;
  // Opens the rate dialog and returns true; false (and nothing else) while one is open.
  virtual bool RateApp(DL_OnButtonResponce _onButtonResponce) = 0;
  virtual void RateAppGotoMarket() = 0;
  virtual void OpenSite() = 0;
  virtual void MoreGames() = 0;
  // Accepted and ignored.
  virtual void SharedLink(const std::string& _title, const std::string& _link) = 0;
  virtual void SharedImage(const std::string& _titleOrUrl, const std::string& _imageName,
                           const std::string& _imageType) = 0;
  virtual void CheckPermissionCamera(DL_OnButtonResponce _onButtonResponce) = 0;
  // The quit dialog: _YES when the user confirms (the caller then calls AppQuit), _LAITER when the user stays.
  virtual void AppQuitTry(DL_OnButtonResponce _onButtonResponce) = 0;
};

class IBrumoCenter : public IBrumoCenterExtra {
 public:
  // The component the service layer runs its own routines on.
  virtual engine::Component* _hostComponent() = 0;
  // The user's music and sound switches (stored as 0 = on, 1 = off; a missing key is written as on).
  virtual bool GetMusic() = 0;
  virtual bool GetSound() = 0;
  virtual int GetLanguage() = 0;
  // The settings panel behind the parent gate: _onBrumoSettingClosed(false) when it has opened,
  // (true) when it has closed, then _onBrumoFinish().
  virtual void LoadScenaSetting(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) = 0;
  // The device data, at once; nothing when the callback is empty or the data does not exist yet.
  virtual void GetData(DL_OnGetData _onGetData) = 0;
  virtual void ChangeOrientation(int orientation) = 0;
  virtual void AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                         float _value) = 0;
  virtual void AppQuit() = 0;
};

// Read-only configuration of the advertisement façade, set on the service centre object.
class IZerurEruGet {
 public:
  virtual ~IZerurEruGet() = default;
  virtual bool _isTesting() const = 0;
  virtual bool _isCrossPromotion() const = 0;
  virtual bool _isExchange() const = 0;
  virtual bool _isBrumoAdvertising() const = 0;
  virtual bool _isAdmob() const = 0;
  virtual bool _isFacebook() const = 0;
  virtual bool _isEngineAds() const = 0;
  virtual bool _isHuAds() const = 0;
  virtual bool _isAppLovin() const = 0;
  virtual bool _isIronSource() const = 0;
  virtual bool _bannerIsUse() const = 0;
  virtual engine::Color _backgroungColor() const = 0;
  virtual EGravity _eBannerGravity() const = 0;
  virtual bool _interstitialIsUse() const = 0;
  virtual int _interstitialPeriodShow() const = 0;
  virtual bool _rewardIsUse() const = 0;
};

class IZerurEru {
 public:
  virtual ~IZerurEru() = default;
  virtual const std::string& _zerurEruAccountId() const = 0;
  virtual const std::string& _zerurEruToken() const = 0;
  virtual EStoreType _eStoreType() const = 0;
  virtual EContentRating _eContentRating() const = 0;
  virtual std::string GetPackageName() const = 0;
  virtual void BannerSetFon(bool _isShow) = 0;
  virtual void BannerFonColor(engine::Color _color) = 0;
  // Whether a banner is shown now because of this call.
  virtual bool BannerShow() = 0;
  virtual void BannerHide() = 0;
  virtual void BannerSetGravity(EGravity _eGravity) = 0;
  virtual float BannerGetHeight() = 0;  // fraction of the screen height; 0 without banners
  virtual void InterstitialSetPeriodShow(int _periodShow) = 0;
  virtual EAdUnitStatus IsInterstitialReady() = 0;
  // _onInterstitialClosed is invoked exactly once per call: at once (_NOT_USED) when interstitials are off,
  // otherwise on a later main-thread turn; _onInterstitialBeforeShow(true/false) frames a shown advertisement.
  virtual void InterstitialShow(DL_OnInterstitialBeforeShow _onInterstitialBeforeShow,
                                DL_OnInterstitialClosed _onInterstitialClosed) = 0;
  virtual int RewardGetTimeToShowing() = 0;  // 99 without rewards
  virtual EAdUnitStatus RewardIsReady() = 0;
  virtual void RewardShow(DL_OnRewardFinished _onRewardFinished, const std::string& _key,
                          const std::string& _value) = 0;
  virtual void RewardShowIgnore(DL_OnRewardFinished _onRewardFinished, const std::string& _key,
                                const std::string& _value) = 0;
};

// The service layer's full-screen black fader. Each callback may be empty.
class IFader {
 public:
  virtual ~IFader() = default;
  virtual void StartingTo50(OnFader _onFader50) = 0;     // transparent → black, then _onFader50
  virtual void StartingFrom50(OnFader _onFader100) = 0;  // black → transparent, then _onFader100
  virtual void StartingTo100(OnFader _onFader50, OnFader _onFader100) = 0;  // to black and back
  virtual void BlackToTransparent(OnFader _onFader) = 0;  // as StartingFrom50 if black, else _onFader at once
};

// Implemented by the game's audio controller so that the service layer can silence the game.
class IBrumoAudioController {
 public:
  virtual ~IBrumoAudioController() = default;
  virtual void SetPauseOn() = 0;
  virtual void UpdateChange() = 0;  // re-read the music and sound switches
  virtual void SetPauseOff() = 0;
};

}  // namespace service
