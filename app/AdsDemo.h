// The advertisement stand-in on show: starts the service centre and, once the scripted network has loaded, asks
// for a banner, an interstitial or a rewarded advertisement, so each can be seen (and its close button tried)
// without playing a round. Run: LAVIMO_AD_STANDIN=<script> lavimo --scene AdsDemo
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace app {

class AdsDemo final : public engine::Component {
 public:
  // Scene data: "banner", "interstitial" or "reward".
  std::string show = "reward";

  void Start() override;
  static void Register();
};

}  // namespace app
