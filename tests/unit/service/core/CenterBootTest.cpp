// The centre's start-up against the reference server (HTTPS with its own certificate authority): the steps in
// order with the values they carry, the install referrer only until it is reported, analytics forwarded once
// registered, the networks the plugin hears of per store, the store and site links, and quitting with the final
// session report waited for at most 2 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoCenter.h"
#include "service/center/Center.h"
#include "service/center/Platform.h"
#include "service/core/DevInfo.h"
#include "service/core/ThreadTimer.h"
#include "service/core/dbLocal.h"
#include "service/net/BuildConfig.h"
#include "service/net/NetRequest.h"
#include "tests/common/TempFolder.h"
#include "tools/refserver/ReferenceServer.h"

using namespace service;

namespace {

// Stands in for the native plugin: records each call and answers on a later main-thread turn, as the plugin's
// callbacks arrive.
struct RecordingClient final : IClientAds {
  std::vector<std::string> calls;
  // Set to false, the client still records the request for its identifier but gives no answer. The
  // referrer's answer does not depend on it.
  bool answers = true;
  void ChangeOrientation(int o) override { calls.push_back("ChangeOrientation " + std::to_string(o)); }
  void GetClientID() override {
    calls.push_back("GetClientID");
    if (!answers) return;
    // Posting keeps the answer out of the caller's stack, so start-up code is tested against an
    // answer that comes later. The centre is looked up when the task runs, since it may have been
    // destroyed by then.
    engine::MainThreadDispatcher::Post([] {
      if (Center* c = Center::instance()) c->OnGetClientID(1, "client-9", "TestOS 3", "42");
    });
  }
  void GetInstallRefferer(int store) override {
    calls.push_back("GetInstallRefferer " + std::to_string(store));
    engine::MainThreadDispatcher::Post([] {
      if (Center* c = Center::instance()) c->OnGetInstallRefferer("utm_source=test");
    });
  }
  void AddNetworkInit(EAdNetworkType::E network, const std::string& appId) override {
    calls.push_back("AddNetworkInit " + std::to_string(static_cast<int>(network)) + " " + appId);
  }
  float BannerGetHeight() override { return 72; }
  void AppQuit() override { calls.push_back("AppQuit"); }
};

// Holds a whole start-up: world, settings store, certificate, server and recording client. Members
// are destroyed in reverse order, so the server is gone before the folder with its certificate
// files is removed.
struct CenterBoot : ::testing::Test {
  engine::World world;
  platform::MemoryPrefs prefs;
  test_support::TempFolder folder{"boot"};
  refserver::TestCertificate certificate;
  std::unique_ptr<refserver::ReferenceServer> server;
  std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
  bool started = false;

  // The component types must be registered before a template that names them is used. Once for the
  // whole suite is enough.
  static void SetUpTestSuite() {
    engine::RegisterRenderComponents();
    RegisterServiceComponents();
  }
  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    ASSERT_TRUE(refserver::MakeSelfSignedCertificate(folder.path(), certificate));
    // The server is given the certificate made just before, and the client side is told to trust
    // that same file. The connection is thus checked for real and not merely switched to
    // unchecked.
    server = std::make_unique<refserver::ReferenceServer>(certificate.certificateFile, certificate.keyFile);
    ASSERT_TRUE(server->running());
    // Reporting as the program sets it up from --service-server and --service-ca.
    NetSettings::SetServer(server->Url(), certificate.certificateFile);
    UseTemplate(R"({"type": "BrumoCenter", "m_eventsUID": "uid-5", "m_developerName": "Brumo Kids"})");
  }
  void TearDown() override {
    // The world goes first, while the store and the server settings its objects may use are still
    // in place. What follows resets state shared by the whole process: a quit request, a frame
    // rate or a screen setting left here would carry over into the next test.
    world.DestroyAll();
    Center::Destroy();
    NetSettings::SetServer("", "");
    engine::TemplateLibrary::ClearCache();
    engine::Application::CancelQuit();
    engine::Application::SetTargetFrameRate(0);
    engine::Screen::SetNeverSleep(false);
    platform::PlayerPrefs::Install(nullptr);
  }
  // Puts the given centre component next to a plain ZerurEru in the template that the centre is
  // created from. A test may call it again before `Start` to replace the template set up by the
  // fixture.
  static void UseTemplate(const std::string& centre) {
    engine::TemplateLibrary::LoadFromText(BrumoCenter::kTemplatePath, R"({"name": "BrumoCenter", "components": [)" +
                                                                          centre + R"(, {"type": "ZerurEru"}]})");
  }
  void Start() {
    Center::Create(client);  // the centre's own Center::Create then keeps this client
    // The flag is raised just for the result `_INSTA`, so any other result leaves a waiting test
    // to run into its time limit.
    BrumoCenter::Create([this](EBrumoResult r) { started = r == EBrumoResult::_INSTA; });
  }
  // Frames of `step` seconds until the condition holds or 10 s of real time pass.
  bool RunUntil(const std::function<bool()>& done, double step = 0.02) {
    // The limit is real time on the steady clock, which is independent of the simulated seconds
    // given to `Tick`.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Tick(step);
      // The requests are answered on real time. Without this short sleep the loop would run
      // through a great many simulated frames before the server had a chance to reply.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Advances simulated time without waiting for any real time, so it suits timers but not answers
  // from the server.
  void Frames(int n, double step) {
    for (int i = 0; i < n; ++i) world.Tick(step);
  }
};

TEST_F(CenterBoot, StepsRunInOrderWithTheirValues) {
  Start();
  EXPECT_TRUE(engine::Screen::neverSleep()) << "the screen stays on from the start";
  EXPECT_EQ(client->calls, std::vector<std::string>{"GetClientID"}) << "the store, reporting and device data first";
  ASSERT_TRUE(dbLocal::_this() && ThreadTimer::_this() && NetRequest::_this() && DevInfo::_this());
  EXPECT_FALSE(started) << "never inside Create";

  // `ASSERT` is used because the checks below read what start-up has produced and mean nothing if
  // it did not finish.
  ASSERT_TRUE(RunUntil([this] { return started; }));
  EXPECT_EQ(DevInfo::_this()->_CLIENT_ID(), "client-9") << "the client's answer completes the device data";
  EXPECT_EQ(client->calls, (std::vector<std::string>{"GetClientID", "GetInstallRefferer 0"}))
      << "the referrer of a first start, with the Google Play store type";
  const refserver::SeenRequest init = server->Last("/api/init");
  ASSERT_EQ(init.method, "POST") << "the first rules were asked for";
  EXPECT_EQ(init.Field("GAID"), "client-9") << "after the device data was completed";
  EXPECT_EQ(init.Field("AdTypeId"), std::to_string(static_cast<int>(EAdUnitType::E::_SELECT)));
  EXPECT_EQ(init.Field("ResetQueue"), "1");
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  // Both conditions are needed. The server counts the request before its answer has been handled
  // on this side, and the first-start mark is cleared later than the count goes up.
  ASSERT_TRUE(RunUntil([this] { return server->count("/api/install") == 1 && !dbLocal::_this()->_firstStart(); }));
  EXPECT_EQ(server->Last("/api/install").Field("UtmRaw"), "utm_source=test");

  // Analytics were registered with the centre's identifier: events now reach the batch upload.
  ASSERT_TRUE(static_cast<BrumoCenter*>(BrumoCenter::_this())->m_isEventsActive);
  BrumoCenter::_this()->AddEvents("menu", "car", "3", 1.5f);
  // The larger step of 0.25 s makes simulated time pass faster, so the batch upload comes due well
  // within the limit of 10 s.
  ASSERT_TRUE(RunUntil([this] { return server->count("/api/events") == 1; }, 0.25));
  const refserver::SeenRequest batch = server->Last("/api/events");
  EXPECT_EQ(batch.Field("Uid"), "uid-5");
  // The whole run of fields is searched as one text, which checks the order of the values and that
  // 1.5f is written as "1.5", with no trailing zeros.
  EXPECT_NE(batch.Field("D").find(R"("U0":"menu","U1":"car","U2":"3","U3":"1.5")"), std::string::npos)
      << batch.Field("D");
}

TEST_F(CenterBoot, WithoutAnAnalyticsIdentifierEventsStayOnTheDevice) {
  UseTemplate(R"({"type": "BrumoCenter"})");
  Start();
  ASSERT_TRUE(RunUntil([this] { return started; }));
  EXPECT_FALSE(static_cast<BrumoCenter*>(BrumoCenter::_this())->m_isEventsActive);
  BrumoCenter::_this()->AddEvents("menu", "car", "3", 1);
  // 30 frames of 0.25 s give 7.5 simulated seconds. The queue is checked along with the server, so
  // an event merely waiting for its upload would be noticed too.
  Frames(30, 0.25);
  EXPECT_EQ(NetRequest::instance()->ml_events().size(), 0u);
  EXPECT_EQ(server->count("/api/events"), 0u);
}

TEST_F(CenterBoot, ALaterRunAfterTheInstallReportNoLongerAsksForTheReferrer) {
  // The values must be in the store before `Start`, since start-up reads them. They stand for a
  // device on which the install report was already made.
  prefs.SetInt(dbLocal::mk_dbLocalVersion, 0);
  prefs.SetInt(dbLocal::mk_isFirstStart, 0);
  Start();
  ASSERT_TRUE(RunUntil([this] { return started; }));
  // A few more frames give a wrongly started referrer request the chance to show up; checking
  // right at the end of start-up could miss it.
  Frames(10, 0.02);
  EXPECT_EQ(client->calls, std::vector<std::string>{"GetClientID"});
  EXPECT_EQ(server->count("/api/install"), 0u);
}

TEST_F(CenterBoot, AClientThatNeverAnswersLeavesTheStartUpWaiting) {
  client->answers = false;
  Start();
  Frames(50, 0.02);
  // The real pause gives a wrongly sent request time to reach the server, so the count of zero
  // below is not just the result of looking too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Frames(5, 0.02);
  EXPECT_FALSE(started);
  EXPECT_EQ(server->count("/api/init"), 0u) << "no rules are asked for without the client's identifier";
}

TEST_F(CenterBoot, QuittingSendsTheActiveSecondsAndWaitsForTheAnswer) {
  Start();
  ASSERT_TRUE(RunUntil([this] { return started; }));
  Frames(2, 0.25);  // the timer's first frame counts nothing; from here a second every four frames
  // 95 * 4 frames of 0.25 s are 95 s. The setup frames add less than a whole second to that, so
  // the exact active time at quit is 95.
  Frames(95 * 4, 0.25);
  // Reports go out every 13 s, and 7 * 13 = 91 fits into 95 while 104 does not. The step of 0 lets
  // the frames handle answers without adding active time.
  ASSERT_TRUE(RunUntil([this] { return server->count("/api/session") == 7; }, 0));
  BrumoCenter::FinishQuit(std::chrono::seconds(2));
  std::vector<int> seconds;
  int finalStatus = 0;
  // The final report is recognised by its value of 95, which is no multiple of 13. Its status is
  // kept because it shows that the answer was there when `FinishQuit` returned.
  for (const auto& r : server->seen())
    if (r.path == "/api/session") {
      seconds.push_back(std::stoi(r.Field("TimerSec")));
      if (seconds.back() == 95) finalStatus = r.status;
    }
  std::sort(seconds.begin(), seconds.end());  // the periodic reports overlap freely; their arrival order varies
  EXPECT_EQ(seconds, (std::vector<int>{13, 26, 39, 52, 65, 78, 91, 95}))
      << "the periodic reports, then the exact active time at quit";
  EXPECT_EQ(finalStatus, 200) << "the final report's answer was waited for";
  EXPECT_EQ(client->calls.back(), "AppQuit");
  EXPECT_TRUE(engine::Application::isQuitRequested());
  // A second quit must not send again: the count stays at 8, made up of seven periodic reports and
  // the final one.
  BrumoCenter::_this()->AppQuit();
  EXPECT_EQ(server->count("/api/session"), 8u) << "quitting twice reports once";
}

TEST_F(CenterBoot, AFinalReportWithoutAnswerIsWaitedForAtMostTwoSeconds) {
  Start();
  ASSERT_TRUE(RunUntil([this] { return started; }));
  std::string error;
  // The delay is in milliseconds and applies to the session path alone. It is added after
  // start-up, so the earlier requests are answered at normal speed.
  ASSERT_TRUE(server->AddFault("delay=5000@/api/session", error)) << error;
  // The capture has to exist before `FinishQuit`, as the message is written while that call is
  // waiting.
  engine::LogCapture log;
  const auto begin = std::chrono::steady_clock::now();
  BrumoCenter::FinishQuit(std::chrono::seconds(2));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // The lower bound shows that the wait really took place, and sits slightly below 2 s to allow
  // for rounding of the timers. The upper bound leaves room for a slow machine yet stays well
  // under the server's 5 s.
  EXPECT_GE(waited, 1.9);
  EXPECT_LT(waited, 3.0) << "the server's 5 s do not hold the process";
  EXPECT_EQ(server->count("/api/session"), 1u) << "the report went out";
  EXPECT_TRUE(log.Contains("the session report had no answer within 2000 ms")) << log.text();
}

TEST(CenterNetworks, ThePluginHearsOfEachNetworkOnlyWhereItsStoreAllowsIt) {
  using N = EAdNetworkType::E;
  using S = EStoreType;
  struct Case {
    N network;
    S store;
    bool allowed;
  };
  // Both answers are covered for the store-bound networks: `_ADMOB` is refused for `_HUAWEI`,
  // while `_HUADS` is accepted there and refused for the other two stores tried. The last four
  // networks are refused in the stores listed.
  const Case kCases[] = {
      {N::_ADMOB, S::_GOOGLE_PLAY, true},   {N::_ADMOB, S::_APPLE, true},         {N::_ADMOB, S::_AMAZON, true},
      {N::_ADMOB, S::_HUAWEI, false},       {N::_HUADS, S::_HUAWEI, true},        {N::_HUADS, S::_GOOGLE_PLAY, false},
      {N::_HUADS, S::_AMAZON, false},       {N::_FACEBOOK, S::_HUAWEI, true},     {N::_ENGINE_ADS, S::_APPLE, true},
      {N::_APPLOVIN, S::_AMAZON, true},     {N::_IRON_SOURCE, S::_GOOGLE_PLAY, true},
      {N::_CROSS_PROMOTION, S::_GOOGLE_PLAY, false}, {N::_EXCHANGE, S::_HUAWEI, false},
      {N::_BRUMO_ADVERTISING, S::_GOOGLE_PLAY, false}, {N::_GAME_OFFERS, S::_GOOGLE_PLAY, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("network " + std::to_string(static_cast<int>(c.network)) + ", store " +
                 std::to_string(static_cast<int>(c.store)));
    EXPECT_EQ(Center::NetworkInitAllowed(c.network, c.store), c.allowed);
  }
}

TEST(CenterNetworks, TheUsedAdvertisementTypesGoInTheirFixedOrder) {
  engine::World world;
  struct Case {
    bool banner, interstitial, reward;
    const char* list;
  };
  // The numbers are those of the types and not positions in the list: with the interstitial off
  // the result is "0,2", not "0,1". With nothing in use the text is empty and has no stray comma.
  const Case kCases[] = {{true, true, true, "0,1,2"}, {false, true, true, "1,2"}, {true, false, true, "0,2"},
                         {false, false, true, "2"},   {false, false, false, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    engine::GameObject* object = engine::GameObject::Create("ads");
    auto* ads = object->AddComponent<ZerurEru>();
    ads->bannerIsUse = c.banner;
    ads->interstitialIsUse = c.interstitial;
    ads->rewardIsUse = c.reward;
    EXPECT_EQ(Center::UsedAdTypeList(), c.list);
    // Destroyed at once and not at the end of a frame, since no frame runs here. The next case
    // must not find the component of this one.
    engine::DestroyImmediate(object);
  }
}

TEST(CenterLinks, EachStoreGetsItsOwnPages) {
  using S = EStoreType;
  const std::string p = "com.brumo.lavimo", site = "https://www.example.com", maker = "Brumo Kids";
  struct Case {
    S store;
    const char* app;
    const char* site;
    const char* others;
  };
  // The developer name is escaped for the search links, so its space turns into "%20". The store
  // without a developer search here gives its application page for both links, with a "C" in front
  // of the package name.
  const Case kCases[] = {
      {S::_GOOGLE_PLAY, "https://play.google.com/store/apps/details?id=com.brumo.lavimo",
       "https://www.example.com/googlePlay/com.brumo.lavimo",
       "https://play.google.com/store/apps/search?q=pub%3ABrumo%20Kids"},
      {S::_HUAWEI, "https://appgallery.huawei.com/marketshare/app/Ccom.brumo.lavimo",
       "https://www.example.com/huawei/com.brumo.lavimo",
       "https://appgallery.huawei.com/marketshare/app/Ccom.brumo.lavimo"},
      {S::_AMAZON, "https://www.amazon.com/gp/product/com.brumo.lavimo", "https://www.example.com/amazon/com.brumo.lavimo",
       "https://www.amazon.com/s?i=mobile-apps&rh=p_4%3ABrumo%20Kids"},
      {S::_APPLE, "", "https://www.example.comcom.brumo.lavimo", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.store));
    EXPECT_EQ(Platform::GetPathRateApp(c.store, p), c.app);
    EXPECT_EQ(Platform::GetUrlSite(c.store, site, p), c.site);
    EXPECT_EQ(Platform::GetUrlMoreGames(c.store, maker, p), c.others);
  }
}

}  // namespace
