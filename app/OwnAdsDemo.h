// The own networks' advertisement screens on show, without a server: the pictures are painted here (a sky and
// hills for the screen picture, a car badge for the icon) and handed to the real client, which puts them on its
// screen. Run: lavimo --scene OwnAdsInterstitialDemo (or OwnAdsBannerDemo, OwnAdsBannerImageDemo).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace service {
class LoaderAdUnit;
}

namespace app {

class OwnAdsDemo final : public engine::Component {
 public:
  // Scene data: "interstitial", "banner" or "banner-image" (one wide picture alone).
  std::string show = "interstitial";

  void Start() override;
  void OnDestroy() override;
  static void Register();

 private:
  struct Unit;
  std::unique_ptr<Unit> unit_;
  std::unique_ptr<service::LoaderAdUnit> loader_;
};

}  // namespace app
