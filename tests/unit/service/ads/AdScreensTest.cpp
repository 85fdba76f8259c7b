// The own networks' interstitial screen on the shipped service centre: the close button takes no tap during
// the countdown and closes once it is over (the unit hearing closed, showing, destroy in that order); a tap
// on the pictures reaches the unit as a click only when the rule has a click target; nothing comes up over the
// settings panel.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "service/ads/LoaderAdUnit.h"
#include "service/ui/LayoutInterstitial.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

using namespace service;

namespace {

// Keeps the callbacks as words in the order they arrive, so a test can compare the whole sequence
// at once. OnLoaded and OnRewarded leave no word, which is why an expected string never begins
// with the load.
struct Unit final : IOnClientAdUnit {
  std::vector<std::string> heard;
  void OnLoaded() override {}
  void OnFailedToLoad(int code, const std::string&) override { heard.push_back("failed " + std::to_string(code)); }
  void OnShowing() override { heard.push_back("showing"); }
  void OnClicked() override { heard.push_back("clicked"); }
  void OnClosed() override { heard.push_back("closed"); }
  void OnDestroy() override { heard.push_back("destroy"); }
  void OnRewarded() override {}
};

class AdScreens : public service_ui_test::ServiceScreens {
 protected:
  // Declared before the loader, which is given its address, so that the unit is also the later of
  // the two to be destroyed.
  Unit unit;
  std::unique_ptr<LoaderAdUnit> loader;
  LoaderAdUnit::PictureFetch previous;

  void SetUp() override {
    ServiceScreens::SetUp();
    // The replacement calls done before it returns, so both pictures are in place when Load comes
    // back and Show can follow without waiting.
    previous = LoaderAdUnit::InstallFetch([](const std::string& url, LoaderAdUnit::OnPicture done) {
      // The address picks the size: "/icon.png" gets the square texture, "/screen.png" the wide
      // one.
      done(url.find("icon") != std::string::npos ? engine::Texture::Create(256, 256) : engine::Texture::Create(1280, 720));
    });
  }
  void TearDown() override {
    // The loader goes while the service screens still exist; the earlier fetch comes back last,
    // when nothing here can ask for a picture.
    loader.reset();
    ServiceScreens::TearDown();
    LoaderAdUnit::InstallFetch(previous);
  }
  // Pass start = false when the test has already started the game and its state has to survive, as
  // with an open settings panel. The result can be null, so callers assert on it before use.
  LayoutInterstitial* ShowInterstitial(const std::string& clickUrl, bool start = true) {
    if (start) StartGame();
    loader = LoaderAdUnit::Create(EAdUnitType::E::_INTERSTITIAL, &unit);
    RuleCrossData rule{"7", clickUrl, "/screen.png", "/icon.png", "", "Title", "Text"};
    loader->Load(EAdNetworkType::E::_CROSS_PROMOTION, rule, 1);
    loader->Show();
    Tick();
    return LayoutInterstitial::instance();
  }
  // Joins with commas and no leading one: "closed" and "showing" give "closed,showing", and an
  // empty record gives "".
  std::string Heard() const {
    std::string all;
    for (const auto& h : unit.heard) all += (all.empty() ? "" : ",") + h;
    return all;
  }
};

TEST_F(AdScreens, CloseButtonTakesNoTapUntilTheCountdownIsOver) {
  struct Case {
    const char* name;
    double tapAfter;  // seconds after the show
    bool stillShown;
    const char* heard;
  };
  const Case kCases[] = {
      {"at once", 0.1, true, ""},
      {"at 2.5 s", 2.5, true, ""},
      {"at 3.3 s", 3.3, false, "closed,showing,destroy"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Also drops whatever the unit heard while the previous case was being taken down.
    unit.heard.clear();
    LayoutInterstitial* screen = ShowInterstitial("/go");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->timeLeft(), 3);
    EXPECT_FALSE(screen->isCloseActive());
    Run(c.tapAfter);
    // The cast cuts to whole seconds: after 2.5 s it is 3 - 2 = 1, after 0.1 s still 3, and after
    // 3.3 s it is 0.
    EXPECT_EQ(screen->timeLeft(), std::max(0, 3 - static_cast<int>(c.tapAfter)));
    Tap(screen->mh_spRenButtonClosed->transform(), 0.1);
    EXPECT_EQ(screen->IsShown(), c.stillShown);
    EXPECT_EQ(Heard(), c.heard);
    loader.reset();
    StopGame();
  }
}

TEST_F(AdScreens, TapOnThePicturesIsAClickOnlyWithAClickTarget) {
  struct Case {
    const char* name;
    const char* clickUrl;
    const char* heard;
  };
  const Case kCases[] = {{"with a target", "/go", "clicked"}, {"without one", "", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    unit.heard.clear();
    LayoutInterstitial* screen = ShowInterstitial(c.clickUrl);
    ASSERT_NE(screen, nullptr);
    // The tap lands on the icon. Without a click target the unit must hear nothing at all, not a
    // click with an empty address.
    Tap(screen->mh_spRenIcon->transform(), 0.1);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_TRUE(screen->IsShown()) << "a click does not close the advertisement";
    loader.reset();
    StopGame();
  }
}

TEST_F(AdScreens, InterstitialStaysAwayWhileTheSettingsPanelIsOpen) {
  StartGame();
  // The panel has to be open before the advertisement is asked for; the three seconds after it
  // give it time to come up.
  service::BrumoCenter::_this()->LoadScenaSetting([](bool) {}, [] {});
  Run(3);
  LayoutInterstitial* screen = ShowInterstitial("/go", false);
  ASSERT_NE(screen, nullptr);
  // The screen object exists but stays hidden, and the unit hears neither a showing nor a close.
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(Heard(), "");
}

}  // namespace
