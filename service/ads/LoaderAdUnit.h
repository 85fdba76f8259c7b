// The clients of the maker's own networks (cross promotion, exchange, own advertising). Their advertisement is
// described by the rule itself: the client downloads its icon and screen picture and hands them to a screen of
// the service layer (LayoutInterstitial and friends), which reports clicks and closing back to the unit.
//
// Load failures: 100 no picture address, 101 icon download failed, 102 screen download failed, 103 screen-only
// picture (banner) or video clip (reward) missing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "service/ads/IClientAdUnit.h"
#include "service/api/EAdUnitType.h"
#include "service/ui/ILayoutAdScreen.h"

namespace engine {
class Texture;
}
namespace platform {
class IHttpClient;
}

namespace service {

// Size caps of a downloaded advertisement picture, and how long its download may take.
struct AdPictureLimits {
  size_t maxBytes = 2u << 20;
  long long maxPixels = 2048LL * 2048LL;
  long long timeoutMs = 15000;
};

class LoaderAdUnit : public IClientAdUnit, public IOnLoaderAdUnit {
 public:
  // Called back on the main thread with the picture, or null (the reason is in the log).
  using OnPicture = std::function<void(std::shared_ptr<engine::Texture>)>;
  using PictureFetch = std::function<void(const std::string& _url, OnPicture _onPicture)>;
  // Finds the screen of a kind; by default the service UI's (made on first need, null when its layout is
  // broken). Tests install their own.
  using ScreenFinder = std::function<ILayoutAdScreen*(EAdUnitType::E)>;

  // Each non-empty argument replaces the stored base address; an empty one keeps it.
  static void SetUrlDomins(const std::string& _image, const std::string& _video);
  static void SetUrlDominClick(const std::string& _click);
  static const std::string& DomenUrlImage();
  static const std::string& DomenUrlClick();
  static ScreenFinder InstallScreens(ScreenFinder _finder);
  // Replaces how pictures are downloaded (tests); empty restores the HTTPS download.
  static PictureFetch InstallFetch(PictureFetch _fetch);
  // The HTTPS download: https only (plain http://127.0.0.1 when allowLocalHttp), certificates checked against
  // caFile when given, the caps of `limits`; every failure is logged with the address and the reason.
  static void FetchPicture(platform::IHttpClient& _client, const std::string& _url, const AdPictureLimits& _limits,
                           const std::string& _caFile, bool _allowLocalHttp, OnPicture _onPicture);

  // The client of kind _kind for a unit of an own network.
  static std::unique_ptr<LoaderAdUnit> Create(EAdUnitType::E _kind, IOnClientAdUnit* _unit);

  LoaderAdUnit(EAdUnitType::E _kind, IOnClientAdUnit* _unit) : mi_onClientAdUnit(_unit), m_kind(_kind) {}
  ~LoaderAdUnit() override;

  // IClientAdUnit
  void SetGravity(EGravity) override {}
  void Load(const std::string&, int) override {}
  void Load(EAdNetworkType::E _network, const RuleCrossData& _ruleCrossData, int _ruleId) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  void ClickThrough() override;

  // IOnLoaderAdUnit
  const std::string& GetTitle() const override { return m_ruleCrossData.m_title; }
  const std::string& GetDescription() const override { return m_ruleCrossData.m_description; }
  std::shared_ptr<engine::Texture> GetIcon() const override { return m_icon; }
  std::shared_ptr<engine::Texture> GetScreen() const override { return m_screen; }
  void OnScreenShowing() override { mi_onClientAdUnit->OnShowing(); }
  void OnScreenClicked() override { mi_onClientAdUnit->OnClicked(); }
  void OnScreenClosed() override { mi_onClientAdUnit->OnClosed(); }
  void OnScreenDestroy() override { mi_onClientAdUnit->OnDestroy(); }

 protected:
  EAdUnitType::E Kind() const { return m_kind; }  // also in the destructor, so not virtual
  virtual int TimeShow() const = 0;
  // The icon and the screen picture are in.
  virtual void OnPicturesDone() = 0;
  // Fetches icon then screen (codes 101, 102); an empty icon address fails with 100.
  virtual void StartDownloads();
  void FetchIconThenScreen();
  void Fetch(const std::string& _path, OnPicture _onPicture);
  void Fail(int _code, const std::string& _message);
  // The screen of this kind, made on first need; ExistingScreen makes none.
  ILayoutAdScreen* Screen() const;
  ILayoutAdScreen* ExistingScreen() const;

  RuleCrossData m_ruleCrossData;
  std::shared_ptr<engine::Texture> m_icon, m_screen;
  IOnClientAdUnit* mi_onClientAdUnit;
  // Downloads answering after a new load or after Destroy find their generation gone and are dropped.
  std::shared_ptr<int> m_generation = std::make_shared<int>(0);

 private:
  EAdUnitType::E m_kind;
};

class LoaderBanner final : public LoaderAdUnit {
 public:
  explicit LoaderBanner(IOnClientAdUnit* _unit) : LoaderAdUnit(EAdUnitType::E::_BANNER, _unit) {}
  void SetGravity(EGravity _eGravity) override;
  void Show() override;
  void Destroy() override;
  std::shared_ptr<engine::Texture> GetScreenOnly() const override { return m_screenOnly; }

 protected:
  int TimeShow() const override { return 0; }
  void StartDownloads() override;
  void OnPicturesDone() override;

 private:
  bool m_isFirstShowAfterLoading = false;
  std::shared_ptr<engine::Texture> m_screenOnly;
};

class LoaderInterstitial final : public LoaderAdUnit {
 public:
  explicit LoaderInterstitial(IOnClientAdUnit* _unit) : LoaderAdUnit(EAdUnitType::E::_INTERSTITIAL, _unit) {}

 protected:
  int TimeShow() const override { return 3; }
  void OnPicturesDone() override { mi_onClientAdUnit->OnLoaded(); }
};

// Own-network rewarded advertisements need a video clip that no server step provides: after the pictures the
// load fails with 103, so the rule moves on instead of waiting for ever.
class LoaderReward final : public LoaderAdUnit {
 public:
  explicit LoaderReward(IOnClientAdUnit* _unit) : LoaderAdUnit(EAdUnitType::E::_REWARD, _unit) {}

 protected:
  int TimeShow() const override { return 5; }
  void OnPicturesDone() override { Fail(103, "no video clip"); }
};

}  // namespace service
