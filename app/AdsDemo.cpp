/*
 * Starts the service centre, then waits in a routine until the advertisement named by show can be
 * asked for, and asks for it. Start returns at once; its callback and the routine share one flag
 * that tells when the centre has answered. Results of the interstitial and the reward only go to
 * the log.
 */
#include "app/AdsDemo.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoCenter.h"

namespace app {

void AdsDemo::Start() {
  // Held by shared pointer because the callback and the routine both use it after Start has
  // returned.
  auto started = std::make_shared<bool>(false);
  service::BrumoCenter::Create([started](service::EBrumoResult) { *started = true; });
  // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while captures
  // would go with the lambda object.
  StartRoutine("Show", [](AdsDemo* self, std::shared_ptr<bool> started) -> engine::Routine {
    const std::string what = self->show;
    const auto ready = [what, started] {
      service::IZerurEru* ads = service::ZerurEru::_this();
      if (!ads || !*started) return false;
      if (what == "interstitial") return ads->IsInterstitialReady() == service::EAdUnitStatus::_READY;
      if (what == "reward") return ads->RewardIsReady() == service::EAdUnitStatus::_READY;
      // A banner needs no readiness check, since BannerShow may be called before it has loaded.
      return true;
    };
    while (!ready()) co_await engine::NextFrame{};
    service::IZerurEru* ads = service::ZerurEru::_this();
    if (what == "banner") {
      ads->BannerShow();  // shown now or as soon as it has loaded
    } else if (what == "interstitial") {
      // The first request of a run ends the first level and never shows: this demo stands for a later one.
      ads->InterstitialShow({}, {});
      co_await engine::NextFrame{};
      ads->InterstitialShow({}, [](service::EAdUnitStatus s) {
        engine::Log::Info("AdsDemo:interstitial closed with " + std::to_string(static_cast<int>(s)));
      });
    } else {
      ads->RewardShowIgnore(
          [](bool earned, const std::string&, const std::string&) {
            engine::Log::Info(std::string("AdsDemo:reward ") + (earned ? "earned" : "not earned"));
          },
          "demo", "1");
    }
  }(this, started));
}

void AdsDemo::Register() { engine::TemplateRegistry::Register<AdsDemo>("AdsDemo").Field("show", &AdsDemo::show); }

}  // namespace app
