// One type's run through its rules: the price walk from high down to the rule's minimum, show limits and
// exhausted rules, new rules when the list runs dry (server, stored, retry), the banner's rotation and the
// interstitial's rules for a child's game.
#include <string>
#include <vector>

#include "AdsTestSupport.h"

using namespace service;
using adstest::AdsWorld;

namespace {

using ScenarioTest = AdsWorld;

// Picks the load calls out of everything the fake SDK recorded, in their order. `rfind` with
// position 0 is a prefix test, so a "Load" further inside a call does not count.
std::vector<std::string> Loads(const adstest::FakeSdk& sdk) {
  std::vector<std::string> out;
  for (const auto& c : sdk.calls)
    if (c.rfind("Load", 0) == 0) out.push_back(c);
  return out;
}

// Each case reports one failure per expected load. The last failure therefore lands on the rule's
// minimum price, and that is what ends the rule and hands over to the next one. With minimum 1 the
// first failure moves from 2 to 1, and the second drops the rule.
TEST_F(ScenarioTest, PriceWalkGoesFromHighDownToTheRuleMinimum) {
  struct Case {
    const char* name;
    int minimum;
    std::vector<std::string> loads;
  };
  const Case kCases[] = {
      {"minimum low: high, medium, low", 0, {"Load:h:2", "Load:m:1", "Load:l:0"}},
      {"minimum medium: high, medium", 1, {"Load:h:2", "Load:m:1"}},
      {"minimum high: high only", 2, {"Load:h:2"}},
  };
  ads->interstitialIsUse = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh unit per case: the failed levels of the last case are still locked.
    ScenarioInterstitial::Destroy();
    ScenarioInterstitial::Create();
    std::string rules = R"({"U":1,"A":4,"L":1,"P":)";
    // The second rule names the other network and stops at the high price. It stays unlimited and
    // gets no failure report, so exactly one load and one remaining rule are expected after the
    // walk.
    rules.append(std::to_string(c.minimum)).append(R"(},{"U":2,"A":3,"L":-1,"P":2})");
    Rules(EAdUnitType::E::_INTERSTITIAL, rules);
    adstest::FakeSdk& facebook = Sdk("Interstitial", "_FACEBOOK");
    for (size_t i = 0; i < c.loads.size(); ++i) facebook.Report("OnFailedToLoad", {3, std::string("no fill")});
    std::vector<std::string> loads = Loads(facebook);
    // The identifiers are settings (none here): the price level is the call's last figure.
    ASSERT_EQ(loads.size(), c.loads.size());
    // Just the last character is compared, which is enough while a price level is a single digit.
    for (size_t i = 0; i < loads.size(); ++i) EXPECT_EQ(loads[i].back(), c.loads[i].back()) << i;
    EXPECT_EQ(Loads(Sdk("Interstitial", "_ADMOB")).size(), 1u) << "the failed rule counts and the next one loads";
    EXPECT_EQ(ScenarioInterstitial::_this()->rules().size(), 1u) << "the limit-1 rule used its turn";
  }
}

// The failure moves the price down one step although the rule allows two. The load that follows
// must put the step back to high while the unit itself is ready, or the next rule would begin its
// walk at the reduced price.
TEST_F(ScenarioTest, LoadedAfterAFailureTheNextRuleStartsAtTheHighPriceAgain) {
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":3,"L":-1,"P":0})");
  adstest::FakeSdk& sdk = Sdk("Interstitial");
  sdk.Report("OnFailedToLoad", {3, std::string("no fill")});
  sdk.Report("OnLoaded");
  EXPECT_EQ(ScenarioInterstitial::_this()->loader().m_eAdUnitPriceStep, EAdUnitPrice::_HIGH);
  EXPECT_EQ(ScenarioInterstitial::_this()->IsReady(), EAdUnitStatus::_READY);
}

// A rule has to leave the list once its shows reach the limit, whether they were counted here or
// came with the rule as "V". With "L":2 one show leaves 1 of 2 and the rule stays; the second show
// uses it up.
TEST_F(ScenarioTest, ShowsCountAgainstTheLimitAndExhaustedRulesAreDropped) {
  struct Case {
    const char* name;
    std::string rule;
    int shows;           // OnShowing reports of the front rule
    size_t rulesLeft;    // of the list, after them
  };
  const Case kCases[] = {
      {"limit 2 survives one show", R"({"U":1,"A":3,"L":2})", 1, 1},
      {"limit 2 is gone after two", R"({"U":1,"A":3,"L":2})", 2, 0},
      {"counted value already at the limit is dropped at once", R"({"U":1,"A":3,"L":2,"V":2})", 0, 0},
      {"unlimited survives many shows", R"({"U":1,"A":3,"L":-1})", 5, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rules(EAdUnitType::E::_REWARD, c.rule);
    // The reference is taken after the rules are set and lives for this case. `OnShowing` is
    // called on the scenario directly, without the SDK, so the count moves without a load or a
    // close in between.
    ScenarioReward& scenario = *ScenarioReward::_this();
    for (int i = 0; i < c.shows; ++i) scenario.OnShowing(99);
    // The list is looked at again when the next unit is asked for.
    if (!scenario.rules().empty() && !scenario.rules().front()->IsHaveSomethingToShow()) scenario.RunLoadNextAdUnit();
    EXPECT_EQ(scenario.rules().size(), c.rulesLeft);
  }
}

// Having no show limit does not protect a rule from failed loads. The minimum here is 1, so the
// first failure steps from 2 to 1 and the second fails at the minimum. The rule goes, and rule 2
// loads once on the other network.
TEST_F(ScenarioTest, UnlimitedRuleIsDroppedWhenItFailsAtItsMinimumPrice) {
  Rules(EAdUnitType::E::_REWARD, R"({"U":1,"A":3,"L":-1,"P":1},{"U":2,"A":4,"L":-1,"P":2})");
  adstest::FakeSdk& admob = Sdk("Reward");
  admob.Report("OnFailedToLoad", {3, std::string("")});
  admob.Report("OnFailedToLoad", {3, std::string("")});
  ASSERT_EQ(ScenarioReward::_this()->rules().size(), 1u);
  EXPECT_EQ(ScenarioReward::_this()->rules().front()->GetRuleId(), 2);
  EXPECT_EQ(Loads(Sdk("Reward", "_FACEBOOK")).size(), 1u);
}

// The list runs dry: within one second the server is asked, then the stored queues are used, then a retry waits.
TEST_F(ScenarioTest, DryListAsksTheServerThenTheStoreThenRetriesLater) {
  ScenarioBanner& banner = *ScenarioBanner::_this();
  now += 60;  // past the first 34 s, in which the stored rules come first
  // Limit 1 and minimum 2 make this the shortest possible rule: a single failure at the high price
  // empties the list.
  Rules(EAdUnitType::E::_BANNER, R"({"U":1,"A":4,"L":1,"P":2})");
  Sdk("Banner", "_FACEBOOK").Report("OnFailedToLoad", {3, std::string("")});
  EXPECT_EQ(banner.m_timeLastScenarioGet, now) << "first: the server";
  EXPECT_FALSE(banner.IsRetryPending());

  // The stored banner queue (AdMob, unlimited, high only) fails too: the list is dry again within the second.
  banner.RunLoadNextAdUnit();
  // The clock has not moved since the server was asked, so this second attempt falls in the same
  // second and has to take the stored queues instead of asking again.
  EXPECT_EQ(banner.m_timeLastScenarioGetLocal, now) << "second: the stored queues";
  // This must hold before the next report, because the failure below needs a stored rule to use
  // up. Without one, the retry would be reached by another path.
  ASSERT_EQ(banner.rules().size(), 1u);
  Sdk("Banner").Report("OnFailedToLoad", {3, std::string("")});
  EXPECT_TRUE(banner.IsRetryPending()) << "third: a retry later";

  // The retry is due 34 s after the stored queues were used (sooner than 55 s after the server), plus one.
  const long long askedAt = now;
  // 34 * 4 frames of 0.25 s make 34 s of frame time, one second short of the due time of 34 + 1.
  for (int frame = 0; frame < 34 * 4; ++frame) world.Tick(0.25);
  EXPECT_TRUE(banner.IsRetryPending()) << "not before 35 s";
  // The clock is set by hand to the due second. The eight frames after it are 2 s of frame time,
  // enough for the waiting retry to notice and run.
  now = askedAt + 35;
  for (int frame = 0; frame < 8; ++frame) world.Tick(0.25);
  EXPECT_FALSE(banner.IsRetryPending());
  EXPECT_EQ(banner.m_timeLastScenarioGet, askedAt + 35) << "the retry asked the server again";
}

// An empty answer stands for a server that gave nothing. Draining the dispatcher runs what
// `OnInit` posted, and each kind must then have loaded once from its stored queue, while the
// initialisation still counts as not done.
TEST_F(ScenarioTest, ServerDownAtStartUpLeavesTheStoredRules) {
  Varnex::OnInit(EAdUnitType::E::_SELECT, "");
  engine::MainThreadDispatcher::Drain();
  for (const char* kind : {"Banner", "Interstitial", "Reward"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Loads(Sdk(kind)).size(), 1u) << "the stored AdMob rule loads at the high price";
  }
  EXPECT_FALSE(Varnex::_isInitDone());
}

TEST_F(ScenarioTest, GarbageFromTheServerLeavesTheRulesOfThatTypeStanding) {
  // Each answer is broken at another depth: no JSON at all, a text where a number belongs, an
  // array where an object belongs, and a number beyond the range of a double. None of them may
  // throw or leave the list empty.
  const std::string kGarbage[] = {"\x1f\x8b binary", R"({"Q":[{"A":"one"}]})", R"([1,2,3])",
                                  R"({"Q":[{"A":1,"R":[{"U":1e400}]}]})"};
  for (const std::string& answer : kGarbage) {
    SCOPED_TRACE(answer);
    Varnex::OnScenarioGet(EAdUnitType::E::_INTERSTITIAL, answer, false);
    ASSERT_EQ(ScenarioInterstitial::_this()->rules().size(), 1u);
    EXPECT_EQ(ScenarioInterstitial::_this()->rules().front()->GetAdNetworkType(), EAdNetworkType::E::_ADMOB)
        << "the stored interstitial queue";
    EXPECT_EQ(ScenarioInterstitial::_this()->rules().front()->GetShowTime(), 3);
    // Work posted by this answer is finished here, so that it cannot run during the next case and
    // be mistaken for that case's result.
    engine::MainThreadDispatcher::Drain();
  }
}

TEST_F(ScenarioTest, BannerRotatesAfterItsShowTimeInActiveSeconds) {
  ThreadTimer& timer = *ThreadTimer::_this();
  // The timer is wired to the banner by hand, since the test drives `OnFrame` itself and the end
  // of the show time is counted there.
  timer.mi_scenarioBanner = ScenarioBanner::_this();
  Rules(EAdUnitType::E::_BANNER, R"({"U":1,"A":3,"L":-1,"S":30,"P":2})");
  adstest::FakeSdk& sdk = Sdk("Banner");
  // The call reports false but the wish to show is kept. That is why the load report below makes
  // the banner appear without a second call.
  EXPECT_FALSE(ads->BannerShow()) << "not loaded yet";
  sdk.Report("OnLoaded");
  EXPECT_TRUE(ScenarioBanner::_this()->_isShowing()) << "a banner loaded while wanted shows itself";
  ASSERT_EQ(sdk.Count("Show"), 1);

  // Four frames of 0.25 s make one second. The pause is lifted again at the end, so a paused
  // stretch does not leak into the next call.
  auto seconds = [&timer](int n, bool paused) {
    timer.OnAppPause(paused);
    for (int i = 0; i < 4 * n; ++i) timer.OnFrame(0.25f);
    timer.OnAppPause(false);
  };
  seconds(29, false);
  seconds(100, true);  // paused time does not count
  EXPECT_TRUE(ScenarioBanner::_this()->_isShowing());
  EXPECT_EQ(sdk.Count("Destroy"), 0);
  // 29 + 2 gives 31 s of active frames, just past the show time of 30 s. Had the 100 paused
  // seconds counted, the banner would have been destroyed before the checks above.
  seconds(2, false);
  EXPECT_FALSE(ScenarioBanner::_this()->_isShowing()) << "30 active seconds";
  EXPECT_EQ(sdk.Count("Destroy"), 1);
  EXPECT_EQ(sdk.Count("Load"), 2) << "the next banner loads";
  sdk.Report("OnLoaded");
  EXPECT_TRUE(ScenarioBanner::_this()->_isShowing());
}

TEST_F(ScenarioTest, ClickedBannerEndsAtTheNextCountedSecond) {
  ThreadTimer& timer = *ThreadTimer::_this();
  timer.mi_scenarioBanner = ScenarioBanner::_this();
  Rules(EAdUnitType::E::_BANNER, R"({"U":1,"A":3,"L":-1,"S":30,"P":2})");
  ads->BannerShow();
  adstest::FakeSdk& sdk = Sdk("Banner");
  sdk.Report("OnLoaded");
  sdk.Report("OnClicked");
  // Five frames are 1.25 s, enough for one counted second and far below the show time of 30 s. The
  // end of the banner can thus come from the click and not from its age.
  for (int i = 0; i < 5; ++i) timer.OnFrame(0.25f);
  EXPECT_FALSE(ScenarioBanner::_this()->_isShowing());
  EXPECT_EQ(sdk.Count("ClickThrough"), 0) << "no parent gate passed: the click stays in the app";
}

// Writes down both callbacks of one interstitial request in a single list, so that their order can
// be checked as well as their values. The callbacks hold `this`: the object has to stay in place
// and outlive the request.
struct Request {
  std::vector<std::string> heard;  // "before:1", "before:0", "closed:<status>"
  void Ask(ZerurEru& ads) {
    ads.InterstitialShow([this](bool b) { heard.push_back(b ? "before:1" : "before:0"); },
                         [this](EAdUnitStatus s) {
                           std::string closed = "closed:";
                           heard.push_back(closed.append(std::to_string(static_cast<int>(s))));
                         });
  }
};

TEST_F(ScenarioTest, InterstitialWaitsForTheFirstCompletedLevelAndItsPeriod) {
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":3,"L":-1,"P":2})");
  adstest::FakeSdk& sdk = Sdk("Interstitial");
  sdk.Report("OnLoaded");

  Request menu;
  // The first request counts as leaving the first level and is refused even though an
  // advertisement is loaded. The refusal is posted, so nothing is heard until the dispatcher is
  // drained.
  menu.Ask(*ads);
  EXPECT_TRUE(menu.heard.empty()) << "never before the call returns";
  engine::MainThreadDispatcher::Drain();
  EXPECT_EQ(menu.heard, (std::vector<std::string>{"closed:4"})) << "leaving the first level shows nothing";
  EXPECT_EQ(sdk.Count("Show"), 0);

  Request road;
  // The second request may show. Its "before" callback comes inside the call, unlike a refusal,
  // because the caller has to know that the screen is covered before it goes on.
  road.Ask(*ads);
  EXPECT_EQ(road.heard, (std::vector<std::string>{"before:1"})) << "the screen is covered now";
  EXPECT_EQ(sdk.Count("Show"), 1);
  // The reports come in the order of a real show. After the last one the caller must have heard
  // "before:0" ahead of the closing status, so the screen is given back before the game continues.
  sdk.Report("OnShowing");
  sdk.Report("OnClosed");
  sdk.Report("OnDestroy");
  EXPECT_EQ(road.heard, (std::vector<std::string>{"before:1", "before:0", "closed:7"}));
  EXPECT_EQ(sdk.Count("Load"), 2) << "the next one loads after the close";

  sdk.Report("OnLoaded");
  now += 10;  // within the 30 s period
  Request soon;
  soon.Ask(*ads);
  engine::MainThreadDispatcher::Drain();
  EXPECT_EQ(soon.heard, (std::vector<std::string>{"closed:4"}));
  // 10 + 21 puts the clock 31 s after the show, past the period of 30 s. The refused request did
  // not use up the loaded advertisement, so this one shows without another load.
  now += 21;
  Request later;
  later.Ask(*ads);
  EXPECT_EQ(later.heard, (std::vector<std::string>{"before:1"}));
}

TEST_F(ScenarioTest, InterstitialNeverCoversAnOpenServiceScreen) {
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":3,"L":-1,"P":2})");
  Sdk("Interstitial").Report("OnLoaded");
  Request first, second;
  // This request uses up the refusal of the first level. Without it the second request would be
  // turned down for that reason, and the open screen would not be tested.
  first.Ask(*ads);
  ScenarioInterstitial::SetServiceScreenOpen(true);
  second.Ask(*ads);
  // The flag is static and must be lowered again for the tests that follow. Lowering it before the
  // drain also shows that the refusal rests on the state at the time of the request.
  ScenarioInterstitial::SetServiceScreenOpen(false);
  engine::MainThreadDispatcher::Drain();
  EXPECT_EQ(second.heard, (std::vector<std::string>{"closed:4"}));
  EXPECT_EQ(Sdk("Interstitial").Count("Show"), 0);
}

// A kind that is switched off answers inside the call, with no drain needed, while a refusal for
// timing is posted. The reward's key and value come back unchanged with a false result, and its
// waiting time is the fixed 99.
TEST_F(ScenarioTest, SwitchedOffKindsAnswerAtOnce) {
  ads->interstitialIsUse = false;
  ads->rewardIsUse = false;
  Request r;
  r.Ask(*ads);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"closed:1"})) << "_NOT_USED before the call returns";
  std::string heard;
  ads->RewardShow([&](bool f, const std::string& k, const std::string& v) { heard = std::string(f ? "1:" : "0:").append(k).append(v); },
                  "key", "value");
  EXPECT_EQ(heard, "0:keyvalue");
  EXPECT_EQ(ads->RewardGetTimeToShowing(), 99);
}

TEST_F(ScenarioTest, RewardNotAllowedByTheStoredAllowanceFinishesFalse) {
  Rules(EAdUnitType::E::_REWARD, R"({"U":1,"A":3,"L":-1,"P":2})");
  adstest::FakeSdk& sdk = Sdk("Reward");
  sdk.Report("OnLoaded");
  dbLocal::_this()->SetRewardData(3, 3, now + 100);  // three a day, three shown
  std::string heard;
  auto done = [&](bool f, const std::string& k, const std::string& v) { heard = std::string(f ? "1:" : "0:").append(k).append(v); };
  // The stored count has reached the daily number, so the loaded advertisement is left alone and
  // the callback reports false inside the call.
  ads->RewardShow(done, "k", "v");
  EXPECT_EQ(heard, "0:kv");
  EXPECT_EQ(sdk.Count("Show"), 0);
  heard.clear();
  ads->RewardShowIgnore(done, "k", "v");
  EXPECT_EQ(sdk.Count("Show"), 1) << "the bypass shows anyway";
  // The true result needs the reward report ahead of the close. The callback is checked after
  // both, and it carries the same key and value as the refused request did.
  sdk.Report("OnRewarded");
  sdk.Report("OnClosed");
  EXPECT_EQ(heard, "1:kv");
}

}  // namespace
