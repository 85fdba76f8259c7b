// The retry queue: queued reports go one at a time in order, a failed head is retried after 8.9 s and holds
// the others back, the queue holds at most 233, and the immediate kinds and the session report go around it.
#include "NetTestSupport.h"

using namespace service;
using namespace net_test;

namespace {

// Watches the queue from both ends: ml_netOthers shows what is still held, and the fake client
// shows what was really sent. A report stays in the queue while it is in transfer and leaves only
// after its answer, so a test moves the queue on by answering or failing the newest request, and
// by Run where the retry delay matters.
struct NetQueue : NetFixture {
  // A queued click report whose rule id tells the reports apart.
  void Click(int id) {
    // The id comes back as the RuleId form field, which is what LastRule reads.
    net().SendEventClick(EAdNetworkType::E::_ADMOB, EAdUnitType::E::_BANNER, 2, id, "ad");
  }
  std::string LastRule() { return Field(client->last(), "RuleId"); }
};

TEST_F(NetQueue, QueuedReportsGoOneAtATimeInTheOrderMade) {
  Click(1);
  Click(2);
  Click(3);
  ASSERT_EQ(client->sent.size(), 1u) << "only the head is in transfer";
  EXPECT_EQ(LastRule(), "1");
  // All three are still held, the one in transfer included.
  EXPECT_EQ(net().ml_netOthers().size(), 3u);
  for (const char* next : {"2", "3"}) {
    // No Run is needed here: the answer itself removes the head and starts the next report within
    // the same call.
    client->AnswerLast(200, "ok");
    ASSERT_EQ(client->waiting(), 1u) << "the next head starts at once";
    EXPECT_EQ(LastRule(), next);
  }
  client->AnswerLast(200, "ok");
  EXPECT_EQ(client->waiting(), 0u);
  EXPECT_TRUE(net().ml_netOthers().empty());
  Click(4);
  EXPECT_EQ(LastRule(), "4") << "an idle queue starts a new report at once";
}

TEST_F(NetQueue, FailedHeadIsRetriedEvery8_9SecondsAndHoldsLaterReportsBack) {
  Click(1);
  Click(2);
  struct Failure {
    const char* name;
    std::function<void(FakeHttpClient&)> fail;
  };
  const Failure kFailures[] = {
      {"no connection", [](FakeHttpClient& c) { c.FailLast(); }},
      {"server error", [](FakeHttpClient& c) { c.AnswerLast(500, "down"); }},
      {"too many requests", [](FakeHttpClient& c) { c.AnswerLast(429, "later"); }},
  };
  // Counts the sends of report 1: the first one and one retry for each of the three failures, so 4
  // at the end.
  size_t attempts = 1;
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.name);
    f.fail(*client);
    // The delay counts from the failure just above: 17 frames of 0.5 s stop at 8.5 s, short of 8.9
    // s, and two more reach 9.5 s.
    Run(0.5, 17);  // 8.5 s
    EXPECT_EQ(client->sent.size(), attempts) << "nothing goes before the delay";
    Run(0.5, 2);   // 9.5 s
    ASSERT_EQ(client->sent.size(), ++attempts) << "the head goes again";
    EXPECT_EQ(LastRule(), "1") << "the same report, not the one behind it";
    // attempts was just raised, so the three rounds add the ids 12, 13 and 14.
    Click(10 + static_cast<int>(attempts));
    EXPECT_EQ(client->sent.size(), attempts) << "a new report waits behind the head";
  }
  client->AnswerLast(200, "ok");
  EXPECT_EQ(LastRule(), "2") << "after the recovery the next in order";
  client->AnswerLast(200, "ok");
  // Report 12 was the first one added during the retries, so it follows 2; 13 and 14 are still
  // behind it.
  EXPECT_EQ(LastRule(), "12");
}

// A server that reads a report and refuses it will refuse it again: such a report leaves the queue with a log
// line, while a status that asks to come again later keeps it at the head for the retry.
TEST_F(NetQueue, RefusedReportIsDroppedWhileRetryableStatusesKeepIt) {
  struct Case {
    const char* name;
    long status;
    bool dropped;
  };
  // Not every 4xx status is final: 408 and 429 ask for another try and are kept like the 5xx ones.
  const Case kCases[] = {
      {"bad request", 400, true},       {"unknown account or token", 401, true},
      {"payment required", 402, true},  {"forbidden", 403, true},
      {"no such path", 404, true},      {"report too large", 413, true},
      {"unreadable fields", 422, true}, {"server timed out reading", 408, false},
      {"too many requests", 429, false}, {"server error", 500, false},
      {"unavailable", 503, false},      {"gateway timeout", 504, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh client and a fresh reporting object give each case an empty send list and an empty
    // queue, so the exact counts below hold.
    client = std::make_shared<FakeHttpClient>();
    Make(TestSettings());
    engine::LogCapture log;
    CrashReport::CrashError("Test", "Head", "7", "first");  // a crash report at the head: its drop reports nothing
    Click(2);
    client->AnswerLast(c.status, "no");
    const std::string line = "refused the report with " + std::to_string(c.status) + "; it is dropped";
    if (c.dropped) {
      ASSERT_EQ(client->sent.size(), 2u) << "the next report goes at once";
      EXPECT_EQ(LastRule(), "2");
      // The one report left is the click, now in transfer. A second entry would mean that the
      // refusal had queued a report of its own.
      EXPECT_EQ(net().ml_netOthers().size(), 1u) << "no crash report about the refusal joins the queue";
      EXPECT_TRUE(log.Contains(line)) << log.text();
      EXPECT_FALSE(log.Contains("s3cret")) << log.text();
    } else {
      // 9.5 s, just past the 8.9 s retry delay.
      Run(0.5, 19);
      ASSERT_EQ(client->sent.size(), 2u);
      EXPECT_EQ(Field(client->last(), "Details"), "U_SDK: Test: Head: ???") << "the same report goes again";
      // The crash report is back in transfer at the head and the click still waits behind it.
      EXPECT_EQ(net().ml_netOthers().size(), 2u);
      EXPECT_FALSE(log.Contains(line));
    }
  }
}

TEST_F(NetQueue, HoldsAtMost233ReportsAndDropsCrashReportsWhenFull) {
  // Nothing is answered during the loop, so the queue only grows: seven of the 240 clicks find it
  // full and leave the size at 233.
  for (int i = 0; i < 240; ++i) Click(i);
  EXPECT_EQ(net().ml_netOthers().size(), 233u);
  CrashReport::CrashError("Test", "Full", "1", "dropped");
  EXPECT_EQ(net().ml_netOthers().size(), 233u);
  // The answer brings the queue to 232, and the next crash report fills it to 233 again.
  client->AnswerLast(200, "ok");  // one leaves: room for one more
  CrashReport::CrashError("Test", "Room", "1", "kept");
  EXPECT_EQ(net().ml_netOthers().size(), 233u);
  EXPECT_EQ(net().ml_netOthers().back()->me_netCommand, Commands::E::_CRASH_REPORT);
  // The size cannot show which crash report was kept, so the whole queue is searched. Of the
  // reports queued here only crash reports have a Details field.
  int crashReports = 0;
  for (const auto& info : net().ml_netOthers())
    for (const auto& [key, value] : info->ml_postParams)
      if (key == "Details") {
        ++crashReports;
        EXPECT_EQ(value, "U_SDK: Test: Room: ???");
      }
  EXPECT_EQ(crashReports, 1) << "the report made while full is gone";
}

TEST_F(NetQueue, ImmediateKindsDoNotWaitForAStuckQueue) {
  Click(1);
  client->FailLast();
  std::vector<std::string> answers;
  auto keep = [&answers](const std::string& json, const std::any&) { answers.push_back(json); };
  net().VarnexScenarioGet(keep, EAdUnitType::E::_BANNER, false);
  net().SendRateAppResult(keep, 3);
  net().SendEventRewarded(keep, EAdNetworkType::E::_ADMOB, 2, 1, "ad", false);
  net().OnInstallRefferer("ref");
  // The failed click is entry 0, then come the rule refresh, the rate answer, the reward and the
  // install report as entries 1 to 4.
  ASSERT_EQ(client->sent.size(), 5u);
  EXPECT_EQ(client->waiting(), 4u) << "four transfers side by side";
  // Answered out of order on purpose: the reward (3) comes back before the rate answer (2), and
  // each callback gets its own JSON.
  client->Answer(3, 200, R"({"D":3})");
  client->Answer(2, 200, R"({"N":1})");
  EXPECT_EQ(answers, (std::vector<std::string>{R"({"D":3})", R"({"N":1})"}));
}

TEST_F(NetQueue, SessionReportKeepsTheQueueWaitingUntilItSucceeds) {
  net().SendSessionTime(13);
  Click(1);
  EXPECT_EQ(client->sent.size(), 1u) << "the queue waits for the session report";
  client->AnswerLast(200, "ok");
  ASSERT_EQ(client->sent.size(), 2u);
  EXPECT_EQ(LastRule(), "1");
  client->AnswerLast(200, "ok");

  net().SendSessionTime(26);
  Click(2);
  client->FailLast();
  // 15 s is well past the 8.9 s retry delay, so a retry of either report would have shown by now.
  Run(0.5, 30);
  // The three are the first session report, click 1 and the second session report; click 2 has not
  // been sent.
  EXPECT_EQ(client->sent.size(), 3u) << "a failed session report is not repeated and does not start the queue";
  Click(3);
  EXPECT_EQ(LastRule(), "2") << "the next queued report starts the queue from its head";
}

TEST_F(NetQueue, InstallReportClearsTheFirstStartOnlyWhenItGoesThrough) {
  // Checked first, because the later checks mean nothing unless the flag starts out set.
  ASSERT_TRUE(dbLocal::_this()->_firstStart());
  net().OnInstallRefferer("ref");
  client->AnswerLast(500, "");
  EXPECT_TRUE(dbLocal::_this()->_firstStart()) << "reported again on the next start";
  net().OnInstallRefferer("ref");
  client->AnswerLast(200, "ok");
  EXPECT_FALSE(dbLocal::_this()->_firstStart());
}

TEST_F(NetQueue, DestroyingReportingMidRetryRunsNothingLater) {
  Click(1);
  client->FailLast();
  // The click failed just before, so its retry is still due when the reporting object goes away.
  // The 15 s that follow would run it if the wait had outlived its owner.
  NetRequest::Destroy();
  Run(0.5, 30);
  EXPECT_EQ(client->sent.size(), 1u);
}

}  // namespace
