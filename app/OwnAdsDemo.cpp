/*
 * Waits until the service centre has answered and the layouts exist, then installs a picture fetch
 * that paints instead of downloading, fills in one cross-promotion rule and takes a LoaderAdUnit
 * through create, load and show. The values of show differ in the unit's type and in the rule's
 * URLs, and the fetch decides what to paint from words in those URLs. The fetch is installed for
 * the whole class of loaders, not for one, so OnDestroy puts an empty one back.
 */
#include "app/OwnAdsDemo.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ads/LoaderAdUnit.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/Layouts.h"

namespace app {
namespace {

// A picture of w x h: sky over green hills, or (icon) a red disc on yellow.
std::shared_ptr<engine::Texture> Paint(int w, int h, bool icon) {
  // The cast comes first so that the whole product is computed as size_t; 1280 x 720 takes
  // 3,686,400 bytes.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;  // v from the top
      uint8_t r, g, b;
      if (icon) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        // 0.12 is the squared radius, so the disc reaches about 0.35 of the side from the centre,
        // some 89 pixels in a 256-pixel icon.
        const bool disc = dx * dx + dy * dy < 0.12f;
        r = disc ? 220 : 255;
        g = disc ? 40 : 200;
        b = disc ? 40 : 40;
      } else {
        // The ridge swings between 0.54 and 0.70 of the height, rows 389 to 504 of 720, in about
        // one and a half waves across the picture.
        const bool hill = v > 0.62f + 0.08f * std::sin(u * 9.0f);
        r = hill ? 70 : 120;
        g = hill ? 170 : 190;
        b = hill ? 60 : 240;
      }
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  return engine::Texture::FromPixels(w, h, px.data(), w * 4, icon ? "demo-icon" : "demo-screen");
}

}  // namespace

// What the unit would hear, in the log.
struct OwnAdsDemo::Unit final : service::IOnClientAdUnit {
  void OnLoaded() override { engine::Log::Info("OwnAdsDemo:loaded"); }
  void OnFailedToLoad(int code, const std::string& m) override {
    engine::Log::Info("OwnAdsDemo:failed " + std::to_string(code) + " " + m);
  }
  void OnShowing() override { engine::Log::Info("OwnAdsDemo:showing"); }
  void OnClicked() override { engine::Log::Info("OwnAdsDemo:clicked"); }
  void OnClosed() override { engine::Log::Info("OwnAdsDemo:closed"); }
  void OnDestroy() override { engine::Log::Info("OwnAdsDemo:destroy"); }
  void OnRewarded() override {}
};

void OwnAdsDemo::Start() {
  // Shared by the callback and the routine, because both can run after Start has returned.
  auto started = std::make_shared<bool>(false);
  service::BrumoCenter::Create([started](service::EBrumoResult) { *started = true; });
  // The lambda captures nothing and takes its data as parameters: those are copied into the
  // coroutine's frame, while captures would be gone with the temporary lambda at the first wait.
  StartRoutine("Show", [](OwnAdsDemo* self, std::shared_ptr<bool> started) -> engine::Routine {
    while (!*started || !service::Layouts::_this()) co_await engine::NextFrame{};
    const bool banner = self->show != "interstitial";
    // In place before Load asks for pictures. The icon is tested first, as both unit types can
    // have one; then "/wide.png" gives 640 x 100, another banner picture 320 x 100, and an
    // interstitial 1280 x 720.
    service::LoaderAdUnit::InstallFetch([banner](const std::string& url, service::LoaderAdUnit::OnPicture done) {
      const bool icon = url.find("icon") != std::string::npos;
      if (icon) return done(Paint(256, 256, true));
      if (banner) return done(Paint(url.find("wide") != std::string::npos ? 640 : 320, 100, false));
      done(Paint(1280, 720, false));
    });
    self->unit_ = std::make_unique<Unit>();
    self->loader_ = service::LoaderAdUnit::Create(
        banner ? service::EAdUnitType::E::_BANNER : service::EAdUnitType::E::_INTERSTITIAL, self->unit_.get());
    service::RuleCrossData rule;
    rule.m_adId = "demo";
    rule.m_clickUrl = "/demo";
    rule.m_screenUrl = self->show == "banner-image" ? "/wide.png" : "/screen.png";
    if (self->show != "banner-image") rule.m_iconUrl = "/icon.png";
    rule.m_title = "Little Cars";
    rule.m_description = "Wash, paint and drive";
    self->loader_->Load(service::EAdNetworkType::E::_CROSS_PROMOTION, rule, 1);
    self->loader_->Show();
  }(this, started));
}

void OwnAdsDemo::OnDestroy() {
  // The loader was given a bare pointer to unit_, so it goes first; unit_ follows with the
  // component.
  loader_.reset();
  service::LoaderAdUnit::InstallFetch({});
}

void OwnAdsDemo::Register() {
  engine::TemplateRegistry::Register<OwnAdsDemo>("OwnAdsDemo").Field("show", &OwnAdsDemo::show);
}

}  // namespace app
