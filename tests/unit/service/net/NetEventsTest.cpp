// Analytics: registered once, events gathered and uploaded as one batch every 5.5 s, acknowledged events taken
// off the front, the rest sent again.
#include <regex>

#include "NetTestSupport.h"

using namespace service;
using namespace net_test;

namespace {

// Drives the analytics side of the reporting object by simulated time: Register names the user and
// keeps what the callback says, Run moves the clock, and Batches counts the posts that reached the
// fake client. A batch stays in flight until the test answers it, so a test has to answer before
// it can expect the next one.
struct NetEvents : NetFixture {
  // A list rather than a flag, so that a second callback would show up as a second entry.
  std::vector<bool> heard;
  void Register(const std::string& uid = "u-42") {
    net().SetEventsUID([this](bool on) { heard.push_back(on); }, uid);
  }
  size_t Batches() const {
    size_t n = 0;
    // Adds 0 or 1 for each request. A batch sent again is a new entry and counts again, and
    // clearing client->sent starts the count from zero.
    for (const auto& s : client->sent) n += s.request->url().find("/api/events") != std::string::npos;
    return n;
  }
};

TEST_F(NetEvents, RegistersOnceOnOneOfTwoServersWithoutTheAccountSuffix) {
  Register("u-42");
  EXPECT_EQ(heard, std::vector<bool>{true});
  // The server number is left open between 1 and 2. regex_match needs the whole address to fit, so
  // anything after /api/events, such as the account part other reports carry, fails the test.
  EXPECT_TRUE(std::regex_match(net().eventsUrl(), std::regex(R"(https://events0[12]\.test/api/events)")))
      << net().eventsUrl();
  Register("other");
  EXPECT_EQ(heard, std::vector<bool>{true}) << "a second registration does not call back";
  EXPECT_EQ(net().m_uID(), "u-42");
}

TEST_F(NetEvents, EmptyUidIsSentAsZero) {
  Register("");
  EXPECT_EQ(net().m_uID(), "0");
}

TEST_F(NetEvents, BatchGoesEvery5_5SecondsWithAllPendingEvents) {
  Register();
  // The 5.0 s and 6.0 s marks below are counted from after this frame, on either side of the 5.5 s
  // period.
  Run(0.1);  // the routine's first frame
  net().AddEvents("car", "wash", "foam", 1.5f);
  net().AddEvents("car", "paint", "", 2);
  Run(0.5, 10);  // 5.0 s
  EXPECT_EQ(Batches(), 0u);
  Run(0.5, 2);  // 6.0 s
  ASSERT_EQ(Batches(), 1u);
  const platform::HttpRequest& batch = client->last();
  EXPECT_EQ(batch.url(), net().eventsUrl());
  EXPECT_EQ(Header(batch, "Accept-Encoding"), "");
  const Fields fields = FieldsOf(batch);
  // Has to stop the test on failure, since the lines below read the first six fields and then
  // index 6.
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(Fields(fields.begin(), fields.begin() + 6),
            (Fields{{"Bundle", "com.example.cars"}, {"GAID", "client-7"}, {"GaidType", "1"}, {"OSint", "0"},
                    {"BundleVer", "100"}, {"Uid", "u-42"}}));
  EXPECT_EQ(fields[6].first, "D");
  // The numeric argument travels as text, 1.5f as "1.5" and 2 as "2", and an empty string keeps
  // its key. T is checked for its 13 digits only.
  EXPECT_TRUE(std::regex_match(fields[6].second,
                               std::regex(R"(\[\{"U0":"car","U1":"wash","U2":"foam","U3":"1.5","T":\d{13}\},)"
                                          R"(\{"U0":"car","U1":"paint","U2":"","U3":"2","T":\d{13}\}\])")))
      << fields[6].second;
  // 12 s is longer than two periods of 5.5 s, so the unanswered batch alone holds the next one
  // back.
  Run(0.5, 24);
  EXPECT_EQ(Batches(), 1u) << "no second batch while one is in flight";
}

TEST_F(NetEvents, AcknowledgedEventsLeaveTheFrontAndTheRestGoAgain) {
  Register();
  net().AddEvents("a", "", "", 1);
  net().AddEvents("b", "", "", 2);
  Run(0.5, 12);
  ASSERT_EQ(Batches(), 1u);
  net().AddEvents("c", "", "", 3);  // while the batch is out
  // The batch carried a and b, but Result 1 takes only one event off the front: a leaves, b stays,
  // and c, added meanwhile, stays behind it.
  client->AnswerLast(200, R"({"Result":1})");
  ASSERT_EQ(net().ml_events().size(), 2u);
  EXPECT_NE(net().ml_events()[0].find("\"U0\":\"b\""), std::string::npos);
  EXPECT_NE(net().ml_events()[1].find("\"U0\":\"c\""), std::string::npos);
  EXPECT_FALSE(net().m_isSendAndWait());

  Run(0.5, 12);
  ASSERT_EQ(Batches(), 2u);
  client->AnswerLast(500, "");
  EXPECT_EQ(net().ml_events().size(), 2u) << "a failed batch removes nothing";
  Run(0.5, 12);
  ASSERT_EQ(Batches(), 3u) << "and goes again";
  const std::string data = Field(client->last(), "D");
  EXPECT_NE(data.find("\"U0\":\"b\""), std::string::npos);
  EXPECT_NE(data.find("\"U0\":\"c\""), std::string::npos);
}

TEST_F(NetEvents, AnswerAcceptingMoreThanPendingIsReportedAndRemovesNothing) {
  Register();
  net().AddEvents("a", "", "", 1);
  Run(0.5, 12);
  ASSERT_EQ(Batches(), 1u);
  engine::LogCapture log;
  client->AnswerLast(200, R"({"Result":5})");
  EXPECT_EQ(net().ml_events().size(), 1u);
  EXPECT_TRUE(log.Contains("NetBase:OnReceiveSendEvents:402:"));
  // The refusal itself makes a crash report, which is now the newest request in the client.
  EXPECT_EQ(Field(client->last(), "Details"), "U_SDK: NetBase: OnReceiveSendEvents: ???");
  client->AnswerLast(200, "ok");  // the crash report
  client->sent.clear();
  Run(0.5, 12);
  EXPECT_EQ(Batches(), 1u) << "the in-flight mark was cleared";
}

}  // namespace
