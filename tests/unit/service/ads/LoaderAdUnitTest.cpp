// The own networks' clients: which downloads a rule leads to and what the unit hears; the picture download
// against a local server (a good picture, a missing one, one too big in bytes or pixels, garbage, no answer);
// and a click that leaves the app only once the parent gate was passed.
#include <chrono>
#include <map>
#include <thread>

#include "AdsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "platform/device/WebOpener.h"
#include "platform/http/HttpClient.h"
#include "service/ads/LoaderAdUnit.h"
#include "tools/refserver/ReferenceServer.h"

using namespace service;

namespace {

// What a unit hears from its client.
struct Unit final : IOnClientAdUnit {
  // A failure keeps its code and drops its message, so code 101 reads "failed 101".
  std::vector<std::string> heard;
  void OnLoaded() override { heard.push_back("loaded"); }
  void OnFailedToLoad(int code, const std::string&) override { heard.push_back("failed " + std::to_string(code)); }
  void OnShowing() override { heard.push_back("showing"); }
  void OnClicked() override { heard.push_back("clicked"); }
  void OnClosed() override { heard.push_back("closed"); }
  void OnDestroy() override { heard.push_back("destroy"); }
  void OnRewarded() override { heard.push_back("rewarded"); }
};

// Pictures answered at once by path: present ones give a 4x4 texture, absent ones none.
struct FakePictures {
  // Every path asked for, in order, including those that get no picture.
  std::vector<std::string> asked;
  // Must be filled before the load, because each request is looked up here at the moment it is
  // made.
  std::vector<std::string> present;
  LoaderAdUnit::PictureFetch previous;
  FakePictures() {
    // The lambda holds this object's address, so the object has to stay alive for as long as the
    // fetch is installed; the destructor puts the earlier one back.
    previous = LoaderAdUnit::InstallFetch([this](const std::string& url, LoaderAdUnit::OnPicture done) {
      // Cuts the image domain off the front so that cases can compare bare paths such as "/i.png".
      // This relies on each address starting with that domain.
      const std::string path = url.substr(LoaderAdUnit::DomenUrlImage().size());
      asked.push_back(path);
      bool ok = std::find(present.begin(), present.end(), path) != present.end();
      // Answering inside the request means a load has run through to its report by the time Load
      // returns.
      done(ok ? engine::Texture::Create(4, 4, path) : nullptr);
    });
  }
  ~FakePictures() { LoaderAdUnit::InstallFetch(previous); }
};

// One row: the pictures the server would have (present), the requests expected (asked) and the
// single report expected (heard).
struct LoadCase {
  const char* name;
  EAdUnitType::E kind;
  const char* icon;
  const char* screen;
  std::vector<std::string> present;
  std::vector<std::string> asked;
  std::string heard;
};

TEST(LoaderAdUnit, RulePicturesDecideLoadedOrTheFailureCode) {
  using K = EAdUnitType::E;
  // The codes follow the step that failed. 100 means a needed address is empty and nothing was
  // asked; 101 the icon did not come, so the screen is not asked for; 102 the screen did not come
  // after the icon; 103 a banner's lone screen did not come, or a reward has no clip although both
  // pictures arrived.
  const LoadCase kCases[] = {
      {"interstitial with both", K::_INTERSTITIAL, "/i.png", "/s.png", {"/i.png", "/s.png"}, {"/i.png", "/s.png"},
       "loaded"},
      {"interstitial without icon address", K::_INTERSTITIAL, "", "/s.png", {"/s.png"}, {}, "failed 100"},
      {"interstitial icon missing", K::_INTERSTITIAL, "/i.png", "/s.png", {"/s.png"}, {"/i.png"}, "failed 101"},
      {"interstitial screen missing", K::_INTERSTITIAL, "/i.png", "/s.png", {"/i.png"}, {"/i.png", "/s.png"},
       "failed 102"},
      {"banner with both", K::_BANNER, "/i.png", "/s.png", {"/i.png", "/s.png"}, {"/i.png", "/s.png"}, "loaded"},
      {"banner screen only", K::_BANNER, "", "/s.png", {"/s.png"}, {"/s.png"}, "loaded"},
      {"banner screen only missing", K::_BANNER, "", "/s.png", {}, {"/s.png"}, "failed 103"},
      {"banner without addresses", K::_BANNER, "", "", {}, {}, "failed 100"},
      {"reward never has its clip", K::_REWARD, "/i.png", "/s.png", {"/i.png", "/s.png"}, {"/i.png", "/s.png"},
       "failed 103"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePictures pictures;
    pictures.present = c.present;
    Unit unit;
    auto loader = LoaderAdUnit::Create(c.kind, &unit);
    RuleCrossData rule;
    rule.m_iconUrl = c.icon;
    rule.m_screenUrl = c.screen;
    loader->Load(EAdNetworkType::E::_CROSS_PROMOTION, rule, 1);
    EXPECT_EQ(pictures.asked, c.asked);
    // Exactly one report per load; the index below depends on it too.
    ASSERT_EQ(unit.heard.size(), 1u);
    EXPECT_EQ(unit.heard[0], c.heard);
    // True for one row only, the loaded banner without an icon address. Its picture is held apart
    // from the usual icon and screen pair.
    const bool screenOnly = c.kind == K::_BANNER && std::string(c.icon).empty() && c.heard == "loaded";
    EXPECT_EQ(loader->GetScreenOnly() != nullptr, screenOnly);
    // Both pictures are held when both were asked for and the second arrived. The reward row
    // therefore expects them despite "failed 103", while "failed 102" has only the icon.
    EXPECT_EQ(loader->GetIcon() != nullptr && loader->GetScreen() != nullptr,
              !screenOnly && c.asked.size() == 2 && c.heard != "failed 102");
  }
}

TEST(LoaderAdUnit, PictureArrivingAfterDestroyIsDropped) {
  LoaderAdUnit::OnPicture pending;
  // Keeps the callback instead of answering, so the test decides that the picture arrives after
  // Destroy.
  auto previous = LoaderAdUnit::InstallFetch([&](const std::string&, LoaderAdUnit::OnPicture done) { pending = done; });
  Unit unit;
  auto loader = LoaderAdUnit::Create(EAdUnitType::E::_INTERSTITIAL, &unit);
  RuleCrossData rule;
  rule.m_iconUrl = "/i.png";
  loader->Load(EAdNetworkType::E::_EXCHANGE, rule, 1);
  loader->Destroy();
  // The late picture must neither reach the unit nor be stored in the loader.
  pending(engine::Texture::Create(4, 4));
  EXPECT_TRUE(unit.heard.empty());
  EXPECT_EQ(loader->GetIcon(), nullptr);
  LoaderAdUnit::InstallFetch(previous);
}

// ---- the download itself ----

struct DownloadCase {
  const char* name;
  const char* fault;  // "" for none
  const char* path;
  bool delivered;
  const char* logged;  // in the log line of a failure
  // Last and with a default, so only the row about pixels has to name it; the others run with the
  // normal limit.
  long long maxPixels = AdPictureLimits{}.maxPixels;
};

class PictureDownload : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(PictureDownload, DeliversAGoodPictureAndNamesTheAddressOfABadOne) {
  const DownloadCase& c = GetParam();
  // Tasks left by an earlier test would otherwise run in the wait loop below.
  engine::MainThreadDispatcher::Clear();
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  std::string error;
  if (*c.fault) {
    ASSERT_TRUE(server.AddFault(c.fault, error)) << error;
  }
  auto client = std::make_shared<platform::HttpClient>();
  AdPictureLimits limits;
  // Short, so that the row without an answer ends quickly. The 10 s of the wait loop are only an
  // upper bound for a callback that never comes.
  limits.timeoutMs = 400;
  limits.maxPixels = c.maxPixels;
  engine::LogCapture log;
  // A separate flag is needed because a null picture is a valid answer and cannot mean "still
  // waiting".
  bool done = false;
  std::shared_ptr<engine::Texture> picture;
  const std::string url = server.Url(c.path);
  // The true lets the local server's plain http address through; with false it would be refused,
  // as PlainHttpIsRefusedWithoutAsking shows.
  LoaderAdUnit::FetchPicture(*client, url, limits, "", true, [&](std::shared_ptr<engine::Texture> t) {
    done = true;
    picture = std::move(t);
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < end) {
    // The result is delivered through the main-thread queue, and this thread plays the main
    // thread, so sleeping without draining would never finish.
    engine::MainThreadDispatcher::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(picture != nullptr, c.delivered);
  if (c.delivered) {
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 32);
  } else {
    EXPECT_TRUE(log.Contains("LoaderAdUnit:FetchPicture:" + url)) << log.text();
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
  }
  // The client goes first, so that anything it still posted is cleared with the queue and does not
  // run in the next test.
  client.reset();
  engine::MainThreadDispatcher::Clear();
}

// The rows with a fault ask for the same picture as "ok", so only the fault makes the difference.
// The pixel row has no fault: 128 x 128 = 16384 pixels exceed its limit of 64 x 64 = 4096.
const DownloadCase kDownloads[] = {
    {"ok", "", "/img/64x32.png", true, ""},
    {"missing", "status=404@img", "/img/64x32.png", false, "status 404"},
    {"too_many_pixels", "", "/img/128x128.png", false, "too large: 128x128", 64 * 64},
    {"too_many_bytes", "huge@img", "/img/64x32.png", false, "larger than 2 MiB"},
    {"garbage", "garbage@img", "/img/64x32.png", false, "not a PNG or JPEG"},
    {"no_answer", "timeout=3000@img", "/img/64x32.png", false, "timed out"},
};
// The row names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, PictureDownload, ::testing::ValuesIn(kDownloads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDownloadAddress, PlainHttpIsRefusedWithoutAsking) {
  refserver::ReferenceServer server;
  auto client = std::make_shared<platform::HttpClient>();
  engine::LogCapture log;
  // Starts as true, so the check below also proves that the callback ran, with no picture. There
  // is no wait loop: the refusal has to arrive before FetchPicture returns.
  bool delivered = true;
  LoaderAdUnit::FetchPicture(*client, server.Url("/img/8x8.png"), {}, "", false,
                             [&](std::shared_ptr<engine::Texture> t) { delivered = t != nullptr; });
  EXPECT_FALSE(delivered);
  EXPECT_TRUE(log.Contains("not an https address"));
  EXPECT_EQ(server.count("/img/8x8.png"), 0u);
}

// ---- a click through the parent gate ----

using OwnClickTest = adstest::AdsWorld;

TEST_F(OwnClickTest, ClickLeavesForTheAdvertiserOnlyAfterThePassedGate) {
  struct Case {
    const char* name;
    const char* clickUrl;
    bool passed;
    std::vector<std::string> opened;
  };
  LoaderAdUnit::SetUrlDominClick("https://click.test");
  const Case kCases[] = {
      {"gate passed", "/go?ad=7", true, {"https://click.test/go?ad=7"}},
      {"gate failed", "/go?ad=7", false, {}},
      {"no click target", "", true, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePictures pictures;
    pictures.present = {"/i.png", "/s.png"};
    ExampleInterstitial unit(EAdNetworkType::E::_BRUMO_ADVERTISING, {}, *ScenarioInterstitial::_this());
    // The unit owns the client and is also its listener, so the client's reports come straight
    // back to it.
    unit.AttachClient(LoaderAdUnit::Create(EAdUnitType::E::_INTERSTITIAL, &unit));
    int asked = 0;
    std::function<void(bool)> answer;
    // The gate stores its answer callback instead of calling it, which leaves a moment to check
    // that nothing has opened yet.
    auto previousGate = ExampleAdUnit::Install([&](std::function<void(bool)> a) {
      ++asked;
      answer = std::move(a);
    });
    RuleCrossData rule{"7", c.clickUrl, "/s.png", "/i.png", "", "Title", "Text"};
    unit.Load(0, 1, &rule);
    ASSERT_EQ(unit._eAdUnitStatus(), EAdUnitStatus::_READY);
    // Catches the addresses that would open while it is in scope; a new one per case starts empty.
    platform::WebOpener::Recording opened;
    unit.OnClicked();
    // The gate is asked once in all three cases, even when the rule has no click target.
    ASSERT_EQ(asked, 1);
    EXPECT_TRUE(opened.urls().empty()) << "nothing opens before the grown-up answers";
    answer(c.passed);
    EXPECT_EQ(opened.urls(), c.opened);
    // The installed gate refers to this round's local variables, so it has to be replaced before
    // they go out of scope.
    ExampleAdUnit::Install(previousGate);
  }
}

}  // namespace

namespace {

// A screen that only records what it was asked.
struct FakeScreen final : ILayoutAdScreen {
  // A show is written as address and seconds, for example "Show /go 3".
  std::vector<std::string> calls;
  void Show(IOnLoaderAdUnit*, const std::string& url, int timeShow) override {
    calls.push_back("Show " + url + " " + std::to_string(timeShow));
  }
  void Hide() override { calls.push_back("Hide"); }
  void Forget(IOnLoaderAdUnit*) override { calls.push_back("Forget"); }
};

TEST(LoaderAdUnit, BannerReportsItsShowingOnceALoadAndInterstitialWaitsThreeSeconds) {
  FakePictures pictures;
  pictures.present = {"/i.png", "/s.png"};
  FakeScreen screen;
  // Both kinds of advertisement get the same screen, so its record holds the calls of whichever
  // loader is under test.
  auto previous = LoaderAdUnit::InstallScreens([&](EAdUnitType::E) { return &screen; });
  Unit unit;
  RuleCrossData rule{"7", "/go", "/s.png", "/i.png", "", "Title", "Text"};
  auto banner = LoaderAdUnit::Create(EAdUnitType::E::_BANNER, &unit);
  banner->Load(EAdNetworkType::E::_EXCHANGE, rule, 1);
  banner->Show();
  // The second show reaches the screen again but is not reported to the unit. Only the new load
  // below allows another "showing", hence three screen calls and two reports.
  banner->Show();
  banner->Load(EAdNetworkType::E::_EXCHANGE, rule, 1);
  banner->Show();
  EXPECT_EQ(unit.heard, (std::vector<std::string>{"loaded", "showing", "loaded", "showing"}));
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"Show /go 0", "Show /go 0", "Show /go 0"}));

  screen.calls.clear();
  auto interstitial = LoaderAdUnit::Create(EAdUnitType::E::_INTERSTITIAL, &unit);
  interstitial->Load(EAdNetworkType::E::_EXCHANGE, rule, 1);
  interstitial->Show();
  interstitial->Destroy();
  // An interstitial passes 3 seconds where the banner passes 0, and destroying it makes the screen
  // forget it without a Hide.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"Show /go 3", "Forget"}));
  LoaderAdUnit::InstallScreens(previous);
}

using OwnRulesTest = adstest::AdsWorld;

TEST_F(OwnRulesTest, OwnNetworkRuleGetsAUnitThatLoadsItsPictures) {
  // Has to be set before the rules arrive, since rules of a network that is not allowed are
  // skipped while the queue is read.
  ads->isCrossPromotion = true;
  FakePictures pictures;
  pictures.present = {"/i.png", "/s.png"};
  Rules(EAdUnitType::E::_INTERSTITIAL,
        R"({"U":5,"A":0,"L":-1,"S":0,"P":0,"B":[{"Y":"first","C":"/go","S":"/s.png","I":"/i.png"}]})");
  ExampleAdUnit* unit = ScenarioInterstitial::_this()->UnitOf(EAdNetworkType::E::_CROSS_PROMOTION);
  ASSERT_NE(unit, nullptr) << "the own network's rule is no longer dropped";
  EXPECT_EQ(pictures.asked, (std::vector<std::string>{"/i.png", "/s.png"}));
  // The test never calls Load: handing over the rules is enough for the scenario to load its first
  // unit.
  EXPECT_EQ(unit->_eAdUnitStatus(), EAdUnitStatus::_READY);
}

}  // namespace
