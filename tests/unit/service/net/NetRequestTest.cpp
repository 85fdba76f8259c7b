// Every report's address, method, compression header and form fields, in order.
#include <functional>

#include "NetTestSupport.h"

using namespace service;
using namespace net_test;

namespace {

// The four fields that open every report checked here. The expected lists are built from this
// start by the helpers below and compared as ordered lists, so a field that moves, is missing or
// appears twice fails the test just like a wrong value.
const Fields kDefault = {{"Bundle", "com.example.cars"}, {"GAID", "client-7"}, {"GaidType", "1"}, {"OSint", "0"}};

// Works on a copy, so kDefault stays the same for the next case.
Fields With(Fields more) {
  Fields out = kDefault;
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

// Rule fields for type t and queue reset r, without year of birth and gender (children's rating).
Fields RuleFields(const char* t, const char* r) {
  // Test stands here twice, which is why the fields are a list of pairs and not a map. The
  // test-mode case changes the first entry by its index, so it has to stay at position 0.
  return {{"Test", "0"},         {"Test", "0"},  {"SDKVerC", "6.1.1.6"}, {"BundleVer", "100"},
          {"H", "720"},          {"W", "1280"},  {"ScreenOrientation", "3"}, {"Lang", "DE"},
          {"OSV", "FakeOS 1.2"}, {"Make", "Acme"}, {"Model", "Box 1"},   {"AdTypeId", t},
          {"ResetQueue", r}};
}

// "T" is filled in per case: the engine time in microseconds.
Fields EventFields(const char* network, const char* price, const char* adId, const char* type) {
  Fields f = {{"AdNetworkId", network}, {"AdPriceLevel", price}};
  // An empty id leaves the whole field out instead of sending it empty. The first character is
  // read, so callers pass "" for no id and not a null pointer.
  if (*adId) f.emplace_back("BrumoAdId", adId);
  f.insert(f.end(), {{"BundleVer", "100"}, {"AdTypeId", type}, {"T", "now"}, {"SDKVerC", "6.1.1.6"}});
  return f;
}

Fields Concat(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One report: the call that makes it and what must arrive. The url is kept without the account
// part, which the loop adds, and an empty acceptEncoding stands for a request that does not ask
// for gzip.
struct Case {
  const char* name;
  std::function<void(NetFixture&)> call;
  std::string url;
  const char* acceptEncoding;
  Fields fields;
};

struct NetRequestFields : NetFixture {};

TEST_F(NetRequestFields, EveryReportGoesToItsPathWithItsFields) {
  const std::string ev = "https://event.test/api";
  const Case kCases[] = {
      {"rule initialisation", [](NetFixture& f) { f.net().VarnexInit({}, EAdUnitType::E::_SELECT, "0,1,2", true); },
       "https://rules.test/api/init", "gzip", With(Concat(RuleFields("-2", "1"), {{"AdTypeList", "0,1,2"}}))},
      {"rule refresh", [](NetFixture& f) { f.net().VarnexScenarioGet({}, EAdUnitType::E::_BANNER, false); },
       "https://rules.test/api/gs", "gzip", With(RuleFields("0", "0"))},
      {"rule refresh in test mode for teenagers: first Test 1, then year of birth and gender",
       [](NetFixture& f) {
         // These two settings stay in the shared fixture after the case; the loop puts them back
         // before each call.
         f.ads->isTesting = true;
         f.ads->eContentRating = EContentRating::_TEEN;
         f.net().VarnexScenarioGet({}, EAdUnitType::E::_REWARD, true);
       },
       "https://rules.test/api/gs", "gzip",
       With([] {
         // Built in place from the normal list: only the first Test becomes 1, and the two
         // personal fields go after ResetQueue.
         Fields r = RuleFields("2", "1");
         r[0].second = "1";
         r.insert(r.end(), {{"YOB", "0"}, {"Gender", "O"}});
         return r;
       }())},
      {"install referrer", [](NetFixture& f) { f.net().OnInstallRefferer("utm_source=shop"); },
       ev + "/install", "", With({{"SDKVerC", "6.1.1.6"}, {"UtmRaw", "utm_source=shop"}})},
      {"session time", [](NetFixture& f) { f.net().SendSessionTime(39); }, "https://session.test/api/session", "",
       With({{"OSV", "FakeOS 1.2"}, {"BundleVer", "100"}, {"TimerSec", "39"}, {"SDKVerC", "6.1.1.6"}})},
      {"loaded, without an advertisement id: no BrumoAdId field",
       [](NetFixture& f) { f.net().SendEventLoaded(EAdNetworkType::E::_ADMOB, EAdUnitType::E::_BANNER, 2, ""); },
       ev + "/ETAdLoaded", "", With(EventFields("3", "2", "", "0"))},
      {"load failed",
       [](NetFixture& f) {
         f.net().SendEventLoadFailed(EAdNetworkType::E::_APPLOVIN, EAdUnitType::E::_INTERSTITIAL, 1, "ad-9", 404);
       },
       ev + "/ETLoadFailed", "", With(Concat(EventFields("7", "1", "ad-9", "1"), {{"ErrorType", "404"}}))},
      {"showing",
       [](NetFixture& f) {
         f.net().SendEventShowing(EAdNetworkType::E::_BRUMO_ADVERTISING, EAdUnitType::E::_BANNER, 0, 17, "ad-2");
       },
       ev + "/ETShow", "", With(Concat(EventFields("2", "0", "ad-2", "0"), {{"RuleId", "17"}}))},
      {"show error",
       [](NetFixture& f) {
         // This call takes the advertisement id before the unit type, unlike the others, while the
         // fields keep the common order.
         f.net().SendEventShowingError(EAdNetworkType::E::_FACEBOOK, 2, "ad-3", EAdUnitType::E::_REWARD, "no fill");
       },
       ev + "/ETShowError", "", With(Concat(EventFields("4", "2", "ad-3", "2"), {{"Error", "no fill"}}))},
      {"click",
       [](NetFixture& f) {
         f.net().SendEventClick(EAdNetworkType::E::_CROSS_PROMOTION, EAdUnitType::E::_INTERSTITIAL, 1, 5, "ad-4");
       },
       ev + "/ETClick", "", With(Concat(EventFields("0", "1", "ad-4", "1"), {{"RuleId", "5"}}))},
      {"reward, ignoring the allowance: always of the reward type",
       [](NetFixture& f) { f.net().SendEventRewarded({}, EAdNetworkType::E::_IRON_SOURCE, 2, 8, "ad-5", true); },
       ev + "/ETReward", "",
       With(Concat(EventFields("8", "2", "ad-5", "2"), {{"RuleId", "8"}, {"RewardIgnore", "1"}}))},
      {"rate answer before any rate answer came back: RuleId -1",
       [](NetFixture& f) { f.net().SendRateAppResult({}, 4); }, ev + "/ETRateApp", "",
       With(Concat(EventFields("0", "4", "", "0"), {{"RuleId", "-1"}}))},
      {"rate answer after one: the question id of that answer",
       [](NetFixture& f) {
         // The loop does not put this static back itself, so the case that expects -1 has to stand
         // before this one.
         TRate::_QID = 12;
         f.net().SendRateAppResult({}, 5);
       },
       ev + "/ETRateApp", "", With(Concat(EventFields("0", "5", "", "0"), {{"RuleId", "12"}}))},
      {"crash report: no /api, & becomes $", [](NetFixture& f) { f.net().SendCrashReport("where", "a&b&c"); },
       "https://crash.test/report", "",
       With({{"SDKVerC", "6.1.1.6"},
             {"OSV", "FakeOS 1.2"},
             {"Make", "Acme"},
             {"Model", "Box 1"},
             {"BundleVer", "100"},
             {"Details", "where"},
             {"Report", "a$b$c"},
             {"T", "now"}})},
  };
  // Counted over all the cases, because the engine clock keeps running from one case to the next:
  // the third case expects 3 x 250000 = 750000.
  int frames = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case runs one more quarter-second frame: engine time (frames x 0.25 s) in microseconds.
    const std::string now = std::to_string(++frames * 250000);
    // A copy, since the case is const and the "now" marks are replaced by this case's time.
    Fields expected = c.fields;
    for (auto& [k, v] : expected)
      if (v == "now") v = now;
    client->sent.clear();
    ads->isTesting = false;
    ads->eContentRating = EContentRating::_CHILDREN;
    // A new reporting object for each case: the reports that use the queue are never answered
    // here, and the first would hold back the later ones.
    Make(TestSettings());
    // Has to run before the call, so that the report's T is the time worked out above.
    world.Tick(0.25);
    c.call(*this);
    ASSERT_EQ(client->sent.size(), 1u);
    const platform::HttpRequest& r = client->last();
    EXPECT_EQ(r.method(), "POST");
    EXPECT_EQ(r.url(), c.url + kAuth);
    EXPECT_EQ(Header(r, "Accept-Encoding"), c.acceptEncoding);
    EXPECT_EQ(FieldsOf(r), expected);
  }
}

TEST_F(NetRequestFields, CrashReportsFromTheServiceLayerCarryClassMethodStatusAndCode) {
  struct CrashCase {
    const char* name;
    bool warning;
    const char* code;
    const char* details;
    const char* report;
  };
  const CrashCase kCases[] = {
      {"error with a code", false, "401", "U_SDK: DevInfo: OnCreate: ???", "401: _clientId.Length = 0"},
      {"warning with a code", true, "17", "U_SDK: DevInfo: OnCreate: !!!", "17: _clientId.Length = 0"},
      {"error without a code: the message alone", false, "", "U_SDK: DevInfo: OnCreate: ???",
       "_clientId.Length = 0"},
  };
  for (const CrashCase& c : kCases) {
    SCOPED_TRACE(c.name);
    client->sent.clear();
    // As above, the unanswered crash report of the case before would keep this one waiting in the
    // queue.
    Make(TestSettings());
    engine::LogCapture log;
    if (c.warning)
      CrashReport::CrashWarn("DevInfo", "OnCreate", c.code, "_clientId.Length = 0");
    else
      CrashReport::CrashError("DevInfo", "OnCreate", c.code, "_clientId.Length = 0");
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->last().url(), std::string("https://crash.test/report") + kAuth);
    EXPECT_EQ(Field(client->last(), "Details"), c.details);
    EXPECT_EQ(Field(client->last(), "Report"), c.report);
    EXPECT_TRUE(log.Contains("DevInfo:OnCreate:")) << "the log line is still written";
  }
}

TEST_F(NetRequestFields, SessionTimerReportsThroughNetworkReporting) {
  ThreadTimer* timer = ThreadTimer::_this();
  timer->Init(host);
  // 28 frames of 0.5 s pass the 13 s mark by one second, and TimerSec carries the mark, 13, rather
  // than the 14 s played.
  Run(0.5, 28);  // 14 s of play: the 13 s report has gone
  ASSERT_EQ(client->sent.size(), 1u);
  EXPECT_EQ(client->last().url(), std::string("https://session.test/api/session") + kAuth);
  EXPECT_EQ(Field(client->last(), "TimerSec"), "13");
}

TEST_F(NetRequestFields, DestroyTakesTheHooksOut) {
  NetRequest::Destroy();
  // Made after the reporting object is gone: the call must still return normally and send nothing.
  CrashReport::CrashError("A", "B", "1", "gone");
  // The timer outlives the reporting object, so a callback left in it would point to something
  // destroyed. The pointer is checked before it is used.
  ASSERT_TRUE(ThreadTimer::_this());
  EXPECT_FALSE(ThreadTimer::_this()->mDL_onSessionTime);
  EXPECT_TRUE(client->sent.empty());
}

}  // namespace
