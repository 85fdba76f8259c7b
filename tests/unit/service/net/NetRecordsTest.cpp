// The servers' JSON answers as records: what is applied to the local store, the defaults of missing fields,
// and garbage or partial answers, which are logged (and reported) and change nothing.
#include "NetTestSupport.h"

using namespace service;
using namespace net_test;

namespace {

// Feeds answer texts straight to the records' Parse, mostly without a request. For the rule
// initialisation Parse also applies what it read, so the tests look at the local store and the
// preferences afterwards, while the rate record changes its statics only in Apply. Records that
// report unreadable answers do so through the reporting object, and those reports are seen in the
// fake client.
struct NetRecords : NetFixture {};

TEST_F(NetRecords, InitAnswerAppliesRewardAllowanceAndGlobalSettings) {
  TVarnex_Init init;
  ASSERT_TRUE(init.Parse(R"({"G":{"P":"https://img.test","RD":"https://click.test","V":"","SessionPeriod":25,
                                  "Banner_Screen_H":0.5,"Inter_Icon_H":12},
                             "R":{"I":false,"D":4,"S":1,"N":4102444800},"A":{"N":1,"Q":2,"R":3},"E":""})"));
  IdbLocal& store = *dbLocal::_this();
  EXPECT_EQ(store._domenUrlImage(), "https://img.test");
  EXPECT_EQ(store._domenUrlClick(), "https://click.test");
  EXPECT_EQ(store._domenUrlVideo(), "") << "an empty address is not stored";
  EXPECT_EQ(store._sessionPeriod(), 25);
  // D and S of the reward part end up in the preferences under these two keys, 4 and 1 here.
  EXPECT_EQ(prefs.GetInt(dbLocal::mk_rewardCountPerDayMax, 0), 4);
  EXPECT_EQ(prefs.GetInt(dbLocal::mk_rewardCountShowing24, 0), 1);
  EXPECT_FLOAT_EQ(init.G.Banner_Screen_H, 0.5f);
  EXPECT_FLOAT_EQ(init.G.Inter_Icon_H, 12.0f);
  // The rate part is read into the record, yet the static checked next keeps -1, because nothing
  // has called Apply on it.
  EXPECT_EQ(init.A.Q, 2);
  EXPECT_EQ(TRate::_QID, -1) << "the rate part of this answer is not applied";
}

TEST_F(NetRecords, RefusedOrIgnoredPartsAreNotApplied) {
  struct Case {
    const char* name;
    const char* json;
    int dailyMax;        // stored afterwards
    const char* image;   // stored afterwards
  };
  const Case kCases[] = {
      {"refused by the server: read, nothing applied", R"({"E":"bad token","R":{"D":9},"G":{"P":"https://x"}})", -1,
       ""},
      {"reward ignored: the rest applies", R"({"R":{"I":true,"D":9},"G":{"P":"https://y"}})", -1, "https://y"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The preferences are emptied before the store is made again, so a value left by the case
    // before cannot pass for a result of this one.
    prefs.DeleteAll();
    dbLocal::Destroy();
    dbLocal::Create();
    TVarnex_Init init;
    EXPECT_TRUE(init.Parse(c.json));
    // The fallback given here is 0, so -1 is a value really stored and not a missing key.
    EXPECT_EQ(prefs.GetInt(dbLocal::mk_rewardCountPerDayMax, 0), c.dailyMax);
    EXPECT_EQ(dbLocal::_this()->_domenUrlImage(), c.image);
  }
}

TEST_F(NetRecords, GarbageAndPartialAnswersAreLoggedAndLeaveDefaults) {
  struct Case {
    const char* json;
    bool object;  // a JSON object: a scenario answer (which has none of these fields) reads it
  };
  const Case kGarbage[] = {
      {"", false},                                  // nothing
      {"<html>502 Bad Gateway</html>", false},      // a proxy's page
      {R"({"G":{"P":"https://img.test")", false},   // cut off
      {"[1,2,3]", false},                           // not an object
      {"null", false},
      {"\x1f\x8b\x08\x00garbage", false},
      {R"({"G":{"SessionPeriod":"soon"}})", true},  // wrong type
      {R"({"R":{"D":[4]}})", true},
  };
  for (const Case& c : kGarbage) {
    SCOPED_TRACE(c.json);
    engine::LogCapture log;
    TVarnex_Init init;
    EXPECT_FALSE(init.Parse(c.json));
    EXPECT_TRUE(log.Contains("TVarnex_Init:Parse:")) << log.text();
    // -1 and 0 are the values of an untouched record, so a field of the wrong type must not leave
    // a half-read value behind.
    EXPECT_EQ(init.R.D, -1);
    EXPECT_EQ(init.G.SessionPeriod, 0);
    EXPECT_EQ(dbLocal::_this()->_sessionPeriod(), 13) << "the first-start value stays";
    TVarnex_Scenario scenario;
    // The last two texts are valid objects whose G and R mean nothing to a scenario: they are
    // skipped, Parse succeeds and no queue is found.
    EXPECT_EQ(scenario.Parse(c.json), c.object);
    EXPECT_TRUE(scenario.Q.empty());
  }
  // Only S is given. The other fields keep their defaults, which differ by field: -1 for D, 0 for
  // N and false for I.
  TVarnex_Reward partial;
  ASSERT_TRUE(partial.Parse(R"({"S":3})"));
  EXPECT_EQ(partial.D, -1);
  EXPECT_EQ(partial.S, 3);
  EXPECT_EQ(partial.N, 0);
  EXPECT_FALSE(partial.I);
}

TEST_F(NetRecords, ScenarioAnswerReadsQueuesRulesAndCreatives) {
  TVarnex_Scenario scenario;
  // The built-in banner rules are put in as the first queue, so the test also shows that this
  // default text is readable by the same parser.
  ASSERT_TRUE(scenario.Parse(R"({"Q":[)" + std::string(dbLocal::kDefaultRulesBanner) +
                             R"(,{"A":1,"R":[{"U":7,"A":0,"L":3,"V":1,"S":5,"P":1,
                                "B":[{"Y":"x1","C":"https://c","S":"https://s","I":"https://i","T":"Race"}]}]}]})"));
  ASSERT_EQ(scenario.Q.size(), 2u);
  EXPECT_EQ(scenario.Q[0].A, 0);
  ASSERT_EQ(scenario.Q[0].R.size(), 1u);
  const TRules& admob = scenario.Q[0].R[0];
  // The six numbers are compared as one list, in the order U, A, L, V, S, P, so a failure shows
  // the whole rule at once.
  EXPECT_EQ((std::vector<int>{admob.U, admob.A, admob.L, admob.V, admob.S, admob.P}),
            (std::vector<int>{0, 3, -1, 0, 30, 2}));
  const TRules& cross = scenario.Q[1].R[0];
  ASSERT_EQ(cross.B.size(), 1u);
  EXPECT_EQ(cross.B[0].Y, "x1");
  EXPECT_EQ(cross.B[0].T, "Race");
  EXPECT_EQ(cross.B[0].V, "") << "missing creative fields are empty";
}

TEST_F(NetRecords, RateAnswerSetsTheStaticsAndIsLoggedBelowErrorLevel) {
  struct Case {
    const char* json;
    int qid, next, minStars;
  };
  const Case kCases[] = {
      {R"({"N":100,"Q":7,"R":4})", 7, 100, 4},
      {R"({"N":5,"Q":8,"R":0})", 8, 5, 2},   // 0 stars or less: 2
      {R"({"Q":9})", 9, -1, 2},              // missing: -1, and R -1 becomes 2
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture log;
    TRate rate;
    ASSERT_TRUE(rate.Parse(c.json));
    // Parse fills only the record; the statics checked below are set by this call. With R at 4 the
    // minimum is 4, while 0 and the default -1 both give 2.
    rate.Apply();
    EXPECT_TRUE(log.Contains("[debug] TRate: read an answer of")) << log.text();
    EXPECT_EQ(log.errorCount(), 0) << "an answer that reads is no error";
    EXPECT_EQ(TRate::_QID, c.qid);
    EXPECT_EQ(TRate::_RATE_APP_TIME_SHOW_NEXT, c.next);
    EXPECT_EQ(TRate::_MIN_COUNT_STAR_FOR_SHOW, c.minStars);
  }
}

TEST_F(NetRecords, UnreadableReportAnswersRaiseACrashReport) {
  struct Case {
    const char* name;
    std::function<bool()> parse;
    const char* details;
  };
  const Case kCases[] = {
      {"rate", [] { return TRate().Parse("{oops"); }, "U_SDK: TRate: Parse: ???"},
      {"reward", [] { return TVarnex_Reward().Parse("[]"); }, "U_SDK: TVarnex_Reward: Parse: ???"},
      {"events", [] { return TEvents().Parse(R"({"Result":"all"})"); }, "U_SDK: TEvents: Parse: ???"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    client->sent.clear();
    // The crash report of the case before was never answered and would hold the next one back, so
    // each case starts with a new reporting object.
    Make(TestSettings());
    EXPECT_FALSE(c.parse());
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(Field(client->last(), "Details"), c.details);
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // text and leaves the rest free.
    EXPECT_EQ(Field(client->last(), "Report").rfind("401: unreadable answer", 0), 0u) << Field(client->last(), "Report");
  }
}

TEST_F(NetRecords, NumbersOutsideTheirFieldsRangeRefuseTheRecordWithOneLogLine) {
  struct Case {
    const char* name;
    std::function<bool()> parse;
  };
  // An int ends at 2147483647 and -2147483648, so 1e10, -3e9 and 4e9 do not fit.
  // 18446744073709551615 is beyond even a signed 64-bit number. The lowest 64-bit value would fit
  // the type of the reward time, yet it is refused, so that field's range is narrower than its
  // type. 1e300 fits a double but not a float, which ends near 3.4e38.
  const Case kCases[] = {
      {"events accepted beyond an int", [] { return TEvents().Parse(R"({"Result":1e10})"); }},
      {"events accepted below an int", [] { return TEvents().Parse(R"({"Result":-3000000000})"); }},
      {"events accepted beyond a long long", [] { return TEvents().Parse(R"({"Result":18446744073709551615})"); }},
      {"reward time at the bottom of a long long",
       [] { return TVarnex_Reward().Parse(R"({"N":-9223372036854775808})"); }},
      {"reward time past 30,000 years", [] { return TVarnex_Reward().Parse(R"({"N":9e15})"); }},
      {"daily limit as a huge float", [] { return TVarnex_Reward().Parse(R"({"D":1e300})"); }},
      {"banner height beyond a float", [] { return TVarnex_Init().Parse(R"({"G":{"Banner_Screen_H":1e300}})"); }},
      {"rule limit inside a scenario", [] { return TVarnex_Scenario().Parse(R"({"Q":[{"A":1,"R":[{"L":4e9}]}]})"); }},
      {"a record that is a number", [] { return TVarnex_Init().Parse(R"({"G":5})"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    EXPECT_FALSE(c.parse());
    // Exactly one line even when the bad number sits deep inside, as with the rule limit: the
    // outer records refuse as well but add no error of their own.
    EXPECT_EQ(log.errorCount(), 1) << log.text();
  }
}

TEST_F(NetRecords, WholeNumbersWrittenAsFloatsAndTheEdgesOfTheRangeAreRead) {
  TEvents events;
  // 3.0 has no fraction and is read as 3; the form of the number does not matter, only its value.
  ASSERT_TRUE(events.Parse(R"({"Result":3.0})"));
  EXPECT_EQ(events.Result, 3);
  // The same record is read a second time, and the new value replaces the 3.
  ASSERT_TRUE(events.Parse(R"({"Result":2147483647})"));
  EXPECT_EQ(events.Result, 2147483647);
  TVarnex_Reward reward;
  ASSERT_TRUE(reward.Parse(R"({"N":-1000000000000,"D":-2147483648})"));
  EXPECT_EQ(reward.N, -1000000000000LL);
  // 2147483648 without its minus sign does not fit an int, so the constant is written as a long
  // long.
  EXPECT_EQ(reward.D, -2147483648LL);
}

}  // namespace
