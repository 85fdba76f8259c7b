// The session timer: whole seconds of unpaused play counted from frame times, the periodic session report, the
// report at quit, and the countdown of a showing banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/center/BrumoCenter.h"
#include "service/core/ThreadTimer.h"

using namespace service;

namespace {

// Feeds the session timer hand-made frames and checks what it counts, reports and takes off a
// banner's display time. ThreadTimerTest puts the timer on a bare component: Create makes it, and
// counting begins only after Init, which Start calls. CentreTimerTest takes the timer that the
// service centre makes and starts, to check pause, focus and quit. The two fakes are the ends of
// the banner countdown: the timer lowers the loader's show time and tells the banner when it has
// run out.
struct Host : engine::Component {};

struct FakeLoader : IBannerShowTime {
  int showTime = 0;
  int GetShowTime() const override { return showTime; }
  void SetShowTime(int t) override { showTime = t; }
};

struct FakeBanner : IScenarioBannerTimer {
  bool showing = true;
  std::vector<int> finishedAt;  // active seconds at each OnTimerFinish
  bool _isShowing() const override { return showing; }
  void OnTimerFinish() override {
    // The timer counts down only while _isShowing() is true, so clearing the flag here is what
    // lets the show time rest at -1 afterwards.
    showing = false;
    finishedAt.push_back(ThreadTimer::_this()->m_activeTimeSecond);
  }
};

// A timer on a plain host object, driven by world frames.
struct ThreadTimerTest : ::testing::Test {
  engine::World world;
  ThreadTimer* timer = nullptr;
  std::vector<int> reports;
  void SetUp() override {
    world.clock().maximumDeltaTime = 10;  // let the tests make long frames
    ThreadTimer::Create();
    timer = ThreadTimer::_this();
    // Set before Start, so no report can be missed. Create makes a new timer without this handler,
    // so a test that recreates the timer collects no reports.
    timer->mDL_onSessionTime = [this](int t) { reports.push_back(t); };
  }
  void TearDown() override { ThreadTimer::Destroy(); }
  void Start() {
    engine::GameObject* go = engine::GameObject::Create("Host");
    timer->Init(go->AddComponent<Host>());
  }
  // Quarter-second frames (exact in binary) until n more seconds have been counted.
  void RunSeconds(int n) {
    const int target = timer->m_activeTimeSecond + n;
    for (int frames = 0; timer->m_activeTimeSecond < target; ++frames) {
      // A second is counted only when more than 1.0 s has gathered, so the first one takes five
      // quarter frames (1.25 s) and later ones four, thanks to the 0.25 s carried over. The limit
      // leaves room for that and ends the loop if the timer stands still.
      ASSERT_LT(frames, 4 * n + 8) << "the timer stopped counting";
      world.Tick(0.25);
    }
  }
};

TEST_F(ThreadTimerTest, CountsWholeSecondsFromFrameTimes) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    int seconds;
    float carried;
  };
  const Case kCases[] = {
      {"0.6 s frames: the second is counted on the second frame", {0.6}, 0, 0.6f},
      {"two 0.6 s frames: 1.2 s gathered, 0.2 s carried over", {0.6, 0.6}, 1, 0.2f},
      {"exactly one second is not yet more than one", {0.5, 0.5}, 0, 1.0f},
      {"a 2.5 s frame counts one second at once", {2.5}, 1, 1.5f},
      {"and one more on the next frame", {2.5, 0.01}, 2, 0.51f},
      {"never more than one a frame", {2.5, 0.01, 0.01}, 2, 0.52f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Counted seconds and the carried fraction add up over a timer's life, so each case needs a
    // new one. The member pointer must be renewed before Start, which calls Init through it.
    ThreadTimer::Destroy();
    ThreadTimer::Create();
    timer = ThreadTimer::_this();
    Start();
    for (double dt : c.frames) world.Tick(dt);
    EXPECT_EQ(timer->m_activeTimeSecond, c.seconds);
    EXPECT_NEAR(timer->m_timeSecOne, c.carried, 1e-5);
  }
}

TEST_F(ThreadTimerTest, TheFrameItStartsInCountsNothing) {
  // Started from inside a frame of 0.9 s, as the service centre starts it.
  int id = world.AddSystem(engine::FramePhase::Update, [&] {
    Start();
    world.RemoveSystem(id);
  });
  world.Tick(0.9);
  world.Tick(0.2);
  EXPECT_EQ(timer->m_activeTimeSecond, 0) << "1.1 s if the starting frame had counted";
  // 0.2 s carried plus 0.9 s makes 1.1 s, which is more than one second, so the first second is
  // counted here.
  world.Tick(0.9);
  EXPECT_EQ(timer->m_activeTimeSecond, 1);
}

TEST_F(ThreadTimerTest, ReportsTheSessionTimeEachPeriod) {
  Start();
  RunSeconds(40);
  // Without a call to SetSessionPeriod the period is 13 s, and each report carries the total
  // active time, not the time since the last report.
  EXPECT_EQ(reports, (std::vector<int>{13, 26, 39}));

  // The new period is measured from the last report, at 39, not from the moment of the change at
  // 40, so the next report falls at 49.
  timer->SetSessionPeriod(10);
  RunSeconds(8);  // 48: ten seconds after 39 not yet reached
  EXPECT_EQ(reports.back(), 39);
  RunSeconds(1);
  EXPECT_EQ(reports.back(), 49);

  engine::LogCapture log;
  // The refused value leaves the period of 10 in force: the next report comes at 49 + 10 = 59,
  // exactly where the ten seconds below end.
  timer->SetSessionPeriod(0);
  EXPECT_TRUE(log.Contains("ThreadTimer:SetSessionPeriod:"));
  RunSeconds(10);
  EXPECT_EQ(reports, (std::vector<int>{13, 26, 39, 49, 59})) << "a period of 0 is refused";
}

TEST_F(ThreadTimerTest, BannerEndsWhenItsDisplayTimeRunsOut) {
  FakeLoader loader;
  FakeBanner banner;
  timer->mi_scenarioBanner = &banner;
  Start();
  // Three seconds pass before the banner starts, so that its end at 33 cannot be confused with its
  // display time of 30.
  RunSeconds(3);
  loader.showTime = 30;
  timer->BannerStartTimer(&loader);
  RunSeconds(29);
  EXPECT_EQ(loader.showTime, 1);
  EXPECT_TRUE(banner.finishedAt.empty());
  RunSeconds(1);
  EXPECT_EQ(banner.finishedAt, std::vector<int>{33}) << "after 30 counted seconds";
  // The finish leaves -1, not 0; 0 is the value that asks for an end at the next counted second,
  // as the click below shows.
  EXPECT_EQ(loader.showTime, -1);

  RunSeconds(5);
  EXPECT_EQ(loader.showTime, -1) << "a banner that is not showing is not counted down";

  banner.showing = true;  // the next banner
  loader.showTime = 30;
  RunSeconds(4);
  // The call only sets the show time to 0; the banner hears of it at the next count. The clock
  // stands at 33 + 5 + 4 = 42 here, so the end is recorded at 43.
  timer->BannerFinishTimer();  // a click
  EXPECT_EQ(loader.showTime, 0);
  EXPECT_EQ(banner.finishedAt.size(), 1u);
  RunSeconds(1);
  EXPECT_EQ(banner.finishedAt, (std::vector<int>{33, 43})) << "ended at the next counted second";
}

TEST_F(ThreadTimerTest, WithoutBannerScenarioOnlySessionTimeCounts) {
  FakeLoader loader;
  loader.showTime = 5;
  // The loader alone is not enough: with no scenario banner to ask, its show time stays at 5 for
  // all 13 seconds.
  timer->BannerStartTimer(&loader);  // no scenario set
  Start();
  RunSeconds(13);
  EXPECT_EQ(loader.showTime, 5);
  EXPECT_EQ(reports, std::vector<int>{13});
}

// ---- Inside the service centre: pause and quit

struct CentreTimerTest : ::testing::Test {
  engine::World world;
  platform::MemoryPrefs prefs;
  std::vector<int> reports;
  static void SetUpTestSuite() { RegisterServiceComponents(); }
  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    engine::TemplateLibrary::LoadFromText(BrumoCenter::kTemplatePath,
                                          R"({"name": "BrumoCenter", "components": [
                                              {"type": "BrumoCenter"}, {"type": "ZerurEru"}]})");
    bool started = false;
    BrumoCenter::Create([&](EBrumoResult r) { started = r == EBrumoResult::_INSTA; });
    ASSERT_TRUE(ThreadTimer::_this()) << "made with the centre";
    // The timer already exists but has not started, so the handler is in place before the first
    // second can be counted.
    ThreadTimer::_this()->mDL_onSessionTime = [this](int t) { reports.push_back(t); };
    // The start-up finishes (the client's answer, then the first rules, each a turn later) and starts the
    // timer; that frame counts nothing.
    for (int i = 0; i < 10 && !started; ++i) world.Tick(0.25);
    ASSERT_TRUE(started);
    // A quarter gathered: from here every four quarter-second frames count exactly one second.
    world.Tick(0.25);
    ASSERT_EQ(Seconds(), 0);
  }
  void TearDown() override {
    // Pause, focus and the quit request are static application state; left set, they would reach
    // into the next test.
    engine::Application::NotifyPause(false);
    engine::Application::NotifyFocus(true);
    engine::Application::CancelQuit();
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(0.25);
  }
  static int Seconds() { return ThreadTimer::_this()->m_activeTimeSecond; }
};

TEST_F(CentreTimerTest, PausedTimeIsNotCounted) {
  struct Case {
    const char* name;
    void (*hold)(bool on);
    bool stopsCounting;
  };
  const Case kCases[] = {
      {"application paused", [](bool on) { engine::Application::NotifyPause(on); }, true},
      {"rate dialog open", [](bool on) { ThreadTimer::_this()->OnAppPause(on); }, true},
      // An unfocused desktop window goes on playing; phones pause as well when they leave the game.
      {"focus lost", [](bool on) { engine::Application::NotifyFocus(!on); }, false},
  };
  FakeLoader loader;
  FakeBanner banner;
  ThreadTimer::_this()->mi_scenarioBanner = &banner;
  ThreadTimer::_this()->BannerStartTimer(&loader);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Filled up again for each case and far above the 30 s a case can count, so the banner never
    // finishes in the middle of one.
    loader.showTime = 1000;
    const int before = Seconds();
    Frames(20);  // 5 s
    EXPECT_EQ(Seconds() - before, 5);
    const size_t reportsBefore = reports.size();
    c.hold(true);
    Frames(80);  // 20 s
    // The 80 frames are 20 s: a held timer stays at 5, while a lost focus gives 5 + 20 = 25.
    EXPECT_EQ(Seconds() - before, c.stopsCounting ? 5 : 25);
    EXPECT_EQ(loader.showTime, 1000 - (Seconds() - before)) << "the banner's display time stands still too";
    // Checked only for holds that stop the count: with focus lost, 20 s of play is longer than the
    // 13 s period and must bring a report.
    if (c.stopsCounting) {
      EXPECT_EQ(reports.size(), reportsBefore) << "no session report while held";
    }
    c.hold(false);
    Frames(20);
    // Five more seconds are counted after release, and the held time is not made up for: 10, or 30
    // where counting never stopped.
    EXPECT_EQ(Seconds() - before, c.stopsCounting ? 10 : 30);
  }
}

TEST_F(CentreTimerTest, QuittingReportsTheExactActiveTime) {
  Frames(4 * 95);
  ASSERT_EQ(Seconds(), 95);
  // The seventh report is at 7 * 13 = 91 and the next would be due at 104, so the 95 that follows
  // can come only from quitting.
  EXPECT_EQ(reports, (std::vector<int>{13, 26, 39, 52, 65, 78, 91}));

  BrumoCenter::_this()->AppQuit();
  EXPECT_EQ(reports, (std::vector<int>{13, 26, 39, 52, 65, 78, 91, 95}));
  EXPECT_TRUE(engine::Application::isQuitRequested());
  // Ten more seconds would pass 104, so a timer still running would show up in both the seconds
  // and the number of reports.
  Frames(40);
  EXPECT_EQ(Seconds(), 95) << "stopped at quit";
  EXPECT_EQ(reports.size(), 8u);
}

}  // namespace
