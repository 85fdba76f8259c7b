// Network reporting over the real HTTP client against a local server: what the server reads (query, header,
// form), gzip answers, the reserve copy, retries across a server's recovery, refused addresses and masked
// secrets in the log.
#include <chrono>
#include <functional>
#include <thread>

#include "NetTestSupport.h"
#include "platform/http/HttpClient.h"
#include "tools/refserver/ReferenceServer.h"

using namespace service;
using namespace net_test;

namespace {

constexpr const char* kRules = R"({"G":{"SessionPeriod":20},"R":{"D":2,"S":0,"N":0}})";

struct NetServer : NetFixture {
  refserver::ReferenceServer server;
  std::shared_ptr<platform::HttpClient> http = std::make_shared<platform::HttpClient>();
  std::vector<std::string> answers;

  // The local server speaks plain HTTP, so these addresses are accepted only with allowLocalHttp;
  // passing false is how a test gets all six refused.
  NetSettings ServerSettings(bool allowLocalHttp = true) {
    NetSettings s;
    s._URL_VARNEX = server.Url("/varnex");
    s._URL_VARNEX_RESERVE = server.Url("/reserve");
    s._URL_SESSION = server.Url("/session");
    s._URL_EVENT = server.Url("/event");
    s._URL_CRASH_REPORT = server.Url("/crash");
    s._URL_EVENTS = server.Url("/eventsNN");
    s.enabled = true;
    s.allowLocalHttp = allowLocalHttp;
    return s;
  }
  // SetUp has already created a reporter on the fake client. It is destroyed first, and the new
  // one sends through the real client; a test that skips this call never reaches the server.
  void UseServer(NetSettings settings) {
    NetRequest::Destroy();
    NetRequest::Create(host, kAccount, kToken, std::move(settings), http);
  }
  // The base class destroys the reporter first, so the HTTP client is not let go while the
  // reporter may still use it.
  void TearDown() override {
    NetFixture::TearDown();
    http.reset();  // before the world goes
  }
  DL_OnReceive Keep() {
    return [this](const std::string& json, const std::any&) { answers.push_back(json); };
  }
  // Frames of 0.5 s until the condition holds (or 10 s of real time pass).
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is in real time because the answers come over a real socket, while each pass moves
    // the world 0.5 s for about 2 ms of sleep. Waits counted in world time thus pass quickly: 10 s
    // of them take 20 passes. The condition is tested before the first frame, so one that already
    // holds costs none.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Tick(0.5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
};

TEST_F(NetServer, RuleRequestArrivesWithQueryHeaderAndFormAndItsGzipAnswerIsDecoded) {
  ASSERT_TRUE(server.running());
  UseServer(ServerSettings());
  // The same compressed body must be decoded with and without a Content-Encoding header, so
  // decoding cannot depend on the server naming it.
  for (bool contentEncodingHeader : {false, true}) {
    SCOPED_TRACE(contentEncodingHeader ? "marked as gzip" : "not marked");
    answers.clear();
    server.Script("/varnex/api/init", {{200, Gzip(kRules), contentEncodingHeader}});
    net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0,1,2", true);
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{kRules});
  }
  // Only the last request is looked at, the one from the "marked as gzip" pass.
  refserver::SeenRequest a = server.seen().back();
  EXPECT_EQ(a.method, "POST");
  EXPECT_EQ(a.path, "/varnex/api/init");
  // The whole map is compared, so an extra or repeated query parameter fails the test too.
  EXPECT_EQ(a.params, (std::multimap<std::string, std::string>{{"id", "acc-1"}, {"token", "s3cret"}}));
  EXPECT_EQ(a.headers["accept-encoding"], "gzip");
  // A vector keeps order and repeats: "Test" is expected twice, and "AdTypeList" must come last
  // for the check on the final field below.
  std::vector<std::string> names;
  for (const auto& part : a.form) names.push_back(part.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Bundle", "GAID", "GaidType", "OSint", "Test", "Test", "SDKVerC",
                                             "BundleVer", "H", "W", "ScreenOrientation", "Lang", "OSV", "Make",
                                             "Model", "AdTypeId", "ResetQueue", "AdTypeList"}));
  EXPECT_EQ(a.form.back().data, "0,1,2");
}

TEST_F(NetServer, ReserveCopyAnswersWhenTheRuleServerFailsAndTheTokenStaysOutOfTheLog) {
  UseServer(ServerSettings());
  server.Script("/varnex/api/init", {{500, "down"}});
  server.Script("/reserve/stat/init/0/acc-1", {{200, Gzip(kRules)}});
  engine::LogCapture log;
  net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0", true);
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{kRules});
  // The reserve request is the last one seen because it goes out after the rule server's 500.
  refserver::SeenRequest reserve = server.seen().back();
  EXPECT_EQ(reserve.method, "GET");
  EXPECT_TRUE(reserve.params.empty()) << "the static copy carries no id or token";
  EXPECT_EQ(reserve.headers["accept-encoding"], "gzip");
  // The address is logged with the token masked but the account id left readable, so a failure can
  // still be traced to its account.
  EXPECT_TRUE(log.Contains("/varnex/api/init?id=acc-1&token=***: HTTP status 500")) << log.text();
  EXPECT_FALSE(log.Contains(kToken)) << log.text();
}

TEST_F(NetServer, QueuedReportGoesThroughOnceTheServerRecovers) {
  UseServer(ServerSettings());
  // Two failures and then a success: the click must arrive three times, and the showing, queued
  // behind it, once.
  server.Script("/event/api/ETClick", {{503, ""}, {503, ""}, {200, "ok"}});
  server.Script("/event/api/ETShow", {{200, "ok"}});
  net().SendEventClick(EAdNetworkType::E::_ADMOB, EAdUnitType::E::_BANNER, 2, 1, "ad");
  net().SendEventShowing(EAdNetworkType::E::_ADMOB, EAdUnitType::E::_BANNER, 2, 1, "ad");
  ASSERT_TRUE(RunUntil([&] { return server.count("/event/api/ETShow") == 1; }));
  EXPECT_EQ(server.count("/event/api/ETClick"), 3u);
  const auto all = server.seen();
  EXPECT_EQ(all.back().path, "/event/api/ETShow") << "the later report went only after the click got through";
  // The server counts a request before its answer is back with the reporter, so the queue may
  // empty some frames later; hence a wait and not a plain check.
  EXPECT_TRUE(RunUntil([&] { return net().ml_netOthers().empty(); }));
}

TEST_F(NetServer, AddressesThatAreNotHttpsAreRefused) {
  engine::LogCapture log;
  // The capture has to exist before this call, since the addresses are checked while the reporter
  // is created.
  UseServer(ServerSettings(false));
  EXPECT_TRUE(log.Contains("NetBase:NetBase:_URL_VARNEX '" + server.Url("/varnex") + "' is not an https address"))
      << log.text();
  EXPECT_EQ(log.errorCount(), 6) << "one line for each endpoint";
  net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0", true);
  net().SendEventClick(EAdNetworkType::E::_ADMOB, EAdUnitType::E::_BANNER, 2, 1, "ad");
  net().SendSessionTime(13);
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{""}) << "the caller hears an empty answer";
  // Reports to a refused address are dropped, not kept in the queue for another try.
  EXPECT_TRUE(net().ml_netOthers().empty());
  world.Tick(0.5);
  // One more frame and some real time give a wrongly sent request the chance to arrive before the
  // list is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(NetServer, ReportingSwitchedOffSendsNothing) {
  NetSettings off = ServerSettings();
  off.enabled = false;
  UseServer(off);
  net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0", true);
  // This call and the one above each take a callback, which makes the two empty answers awaited
  // below; the crash report has none.
  net().SendRateAppResult(Keep(), 4);
  CrashReport::CrashError("Test", "Off", "1", "not sent");
  // The empty answer comes in a later frame, so a caller is not called back before its own call
  // has returned.
  EXPECT_TRUE(answers.empty()) << "never inside the call";
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers, (std::vector<std::string>{"", ""}));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(NetServer, PlaceholderDefaultsAreHttpsAndOff) {
  const NetSettings defaults;
  for (const std::string* url : {&defaults._URL_VARNEX, &defaults._URL_VARNEX_RESERVE, &defaults._URL_SESSION,
                                 &defaults._URL_EVENT, &defaults._URL_CRASH_REPORT, &defaults._URL_EVENTS}) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
    EXPECT_NE(url->find(".example.com"), std::string::npos) << *url;
  }
  EXPECT_FALSE(defaults.enabled);
  EXPECT_FALSE(defaults.allowLocalHttp);
}

}  // namespace
