// Rule answers come gzip-compressed and are decoded here; when the first rules cannot be had from the server,
// the static reserve copy is fetched instead, and when that fails too the caller hears an empty answer.
#include "NetTestSupport.h"

using namespace service;
using namespace net_test;

namespace {

constexpr const char* kRules = R"({"Q":[{"A":0,"R":[{"U":4,"A":3,"L":-1,"V":0,"S":30,"P":2}]}]})";
// The path ends in the store number and the account: Google Play, which the fixture sets, gives 0,
// and kAccount gives "acc-1".
constexpr const char* kReserveUrl = "https://reserve.test/stat/init/0/acc-1";

struct NetRules : NetFixture {
  std::vector<std::pair<std::string, EAdUnitType::E>> answers;
  // The cast throws std::bad_any_cast when the extra value holds anything but an ad unit type, so
  // each use also checks what is passed back with the answer.
  DL_OnReceive Keep() {
    return [this](const std::string& json, const std::any& extra) {
      answers.emplace_back(json, std::any_cast<EAdUnitType::E>(extra));
    };
  }
};

TEST_F(NetRules, GzipAnswersReachTheCallerDecodedWithTheirType) {
  net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0", true);
  // No frame runs between the answer and the checks, so the callback has to be heard inside
  // AnswerLast.
  client->AnswerLast(200, Gzip(kRules));
  net().VarnexScenarioGet(Keep(), EAdUnitType::E::_INTERSTITIAL, false);
  client->AnswerLast(200, Gzip(kRules));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::make_pair(std::string(kRules), EAdUnitType::E::_SELECT));
  EXPECT_EQ(answers[1], std::make_pair(std::string(kRules), EAdUnitType::E::_INTERSTITIAL));
  EXPECT_EQ(client->sent.size(), 2u) << "no reserve copy after a good answer";
}

TEST_F(NetRules, FirstRulesComeFromTheReserveCopyWhenTheServerFails) {
  struct Case {
    const char* name;
    std::function<void(FakeHttpClient&)> answer;
    const char* logged;  // in the error log
  };
  // Built outside the loop because its case captures it by reference. A run of one character packs
  // very small, so it is the decoded size, 9437184 bytes, that has to trip the cap.
  const std::string bomb = Gzip(std::string(9u << 20, '{'));  // 9 MiB once decoded, over the 8 MiB cap
  const Case kCases[] = {
      {"no connection", [](FakeHttpClient& c) { c.FailLast(); }, "could not connect"},
      {"server error", [](FakeHttpClient& c) { c.AnswerLast(500, "oops"); }, "HTTP status 500"},
      {"empty answer", [](FakeHttpClient& c) { c.AnswerLast(200, ""); }, ""},
      {"not gzip", [](FakeHttpClient& c) { c.AnswerLast(200, kRules); }, "NetBase:IESend:"},
      {"gzip cut short", [](FakeHttpClient& c) { c.AnswerLast(200, Gzip(kRules).substr(0, 20)); }, "cut short"},
      {"gzip bomb", [&bomb](FakeHttpClient& c) { c.AnswerLast(200, bomb); }, "larger than"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // Cleared so that the count below is this case's own: one rule request plus one reserve
    // request makes 2.
    client->sent.clear();
    // A fresh capture for each case, so a line logged by an earlier failure cannot satisfy this
    // one.
    engine::LogCapture log;
    net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0,1", true);
    c.answer(*client);
    EXPECT_TRUE(answers.empty()) << "the caller waits for the reserve copy";
    ASSERT_EQ(client->sent.size(), 2u);
    const platform::HttpRequest& reserve = client->last();
    EXPECT_EQ(reserve.method(), "GET");
    EXPECT_EQ(reserve.url(), kReserveUrl) << "no id or token on the static copy";
    EXPECT_EQ(Header(reserve, "Accept-Encoding"), "gzip");
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    EXPECT_FALSE(log.Contains(kToken));
    client->AnswerLast(200, Gzip(kRules));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, kRules);
    EXPECT_EQ(answers[0].second, EAdUnitType::E::_SELECT);
  }
}

TEST_F(NetRules, ServerAndReserveBothFailingGiveAnEmptyAnswer) {
  net().VarnexInit(Keep(), EAdUnitType::E::_SELECT, "0", true);
  // The 503 ends the rule request and puts the reserve request last in the list, so FailLast then
  // hits the reserve request.
  client->AnswerLast(503, "");
  client->FailLast();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, "");
  EXPECT_EQ(client->sent.size(), 2u) << "the reserve copy is tried once";
}

TEST_F(NetRules, AFailedRefreshAnswersEmptyWithoutTheReserveCopy) {
  // Unlike VarnexInit, a failed refresh ends with its one request.
  net().VarnexScenarioGet(Keep(), EAdUnitType::E::_BANNER, false);
  client->AnswerLast(500, "");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, "");
  EXPECT_EQ(client->sent.size(), 1u);
}

TEST_F(NetRules, ReserveAddressFollowsTheStoreOfTheDeviceData) {
  // The reporter made in SetUp stays, so the address must be built from the device data at the
  // time of the call.
  DevInfo::Destroy();
  DevInfo::Create("com.example.cars", EStoreType::_HUAWEI);
  EXPECT_EQ(net().ReserveUrl(), "https://reserve.test/stat/init/1/acc-1");
}

}  // namespace
