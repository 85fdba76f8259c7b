// One unit's state machine: loading, failing, the 37 s lock of a failed external price, shows that are refused
// while not ready, and a reward closed before it was earned.
#include <string>

#include "AdsTestSupport.h"

using namespace service;
using adstest::AdsWorld;

namespace {

using AdUnitTest = AdsWorld;

// A unit of the interstitial scenario, with the scenario's own rule loading it first.
struct Unit {
  ExampleAdUnit* unit;
  adstest::FakeSdk* sdk;
};

Unit InterstitialUnit(AdsWorld& w) {
  w.Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":3,"L":-1,"P":0})");
  return {ScenarioInterstitial::_this()->UnitOf(EAdNetworkType::E::_ADMOB), &w.Sdk("Interstitial")};
}

TEST_F(AdUnitTest, LoadFailLoadGoesThroughItsStates) {
  Unit u = InterstitialUnit(*this);
  ASSERT_NE(u.unit, nullptr);
  EXPECT_EQ(u.unit->_eAdUnitStatus(), EAdUnitStatus::_LOADING);
  EXPECT_EQ(u.unit->Show(), EAdUnitStatus::_LOADING) << "a show during the load answers the state";
  EXPECT_EQ(u.sdk->Count("Show"), 0) << "and calls nothing";
  u.sdk->Report("OnFailedToLoad", {2, std::string("offline")});
  EXPECT_EQ(u.sdk->Count("Load"), 2) << "the loader tries one level lower";
  EXPECT_EQ(u.unit->_eAdUnitStatus(), EAdUnitStatus::_LOADING);
  u.sdk->Report("OnLoaded");
  EXPECT_EQ(u.unit->_eAdUnitStatus(), EAdUnitStatus::_READY);
  EXPECT_EQ(u.unit->Show(), EAdUnitStatus::_READY);
  EXPECT_EQ(u.sdk->Count("Show"), 1);
}

TEST_F(AdUnitTest, FailedExternalPriceIsLockedFor37Seconds) {
  struct Case {
    const char* name;
    long long later;  // seconds after the failure
    bool refused;
  };
  const Case kCases[] = {
      {"at once", 0, true}, {"36 s later", 36, true}, {"37 s later (lock time + 37 >= now)", 37, true},
      {"38 s later", 38, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rules(EAdUnitType::E::_BANNER, R"({"U":1,"A":4,"L":-1,"P":2})");  // a fresh rule list: one banner unit kept
    ExampleAdUnit* unit = ScenarioBanner::_this()->UnitOf(EAdNetworkType::E::_FACEBOOK);
    adstest::FakeSdk& sdk = Sdk("Banner", "_FACEBOOK");
    const long long failedAt = now;
    sdk.Report("OnFailedToLoad", {3, std::string("no fill")});
    const int loadsBefore = sdk.Count("Load");
    now = failedAt + c.later;
    unit->Load(2, 0, nullptr);
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(sdk.Count("Load") == loadsBefore, c.refused) << "a refused load never reaches the plugin";
    EXPECT_EQ(unit->IsLocked(2), c.refused);
    now = failedAt + 1000;  // every lock over before the next case
    engine::MainThreadDispatcher::Drain();
  }
}

TEST_F(AdUnitTest, ReadyInterstitialRefusesALoadButAFailedOneAlwaysReloads) {
  Unit u = InterstitialUnit(*this);
  u.sdk->Report("OnLoaded");
  u.unit->Load(2, 0, nullptr);
  EXPECT_EQ(u.sdk->Count("Load"), 1) << "ready: refused";
  engine::MainThreadDispatcher::Drain();

  // Failed at the high price (locked now), it still reloads there.
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":3,"L":-1,"P":2})");
  u.sdk->Report("OnFailedToLoad", {3, std::string("")});
  ASSERT_TRUE(u.unit->IsLocked(2));
  ASSERT_EQ(u.unit->_eAdUnitStatus(), EAdUnitStatus::_FAILED);
  const int before = u.sdk->Count("Load");
  u.unit->Load(2, 0, nullptr);
  EXPECT_EQ(u.sdk->Count("Load"), before + 1);
  EXPECT_EQ(u.unit->_eAdUnitStatus(), EAdUnitStatus::_LOADING);
}

TEST_F(AdUnitTest, RewardClosedBeforeItWasEarnedFinishesFalseOnce) {
  Rules(EAdUnitType::E::_REWARD, R"({"U":1,"A":3,"L":-1,"P":2})");
  adstest::FakeSdk& sdk = Sdk("Reward");
  sdk.Report("OnLoaded");
  int calls = 0;
  bool earned = true;
  std::string key, value;
  ads->RewardShow(
      [&](bool f, const std::string& k, const std::string& v) {
        ++calls;
        earned = f;
        key = k;
        value = v;
      },
      "coins", "5");
  sdk.Report("OnShowing");
  sdk.Report("OnClosed");
  sdk.Report("OnDestroy");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(earned);
  EXPECT_EQ(key + value, "coins5");
  EXPECT_EQ(sdk.Count("Load"), 2) << "the next reward loads";
}

TEST_F(AdUnitTest, ReportsOfAGoneUnitAreDropped) {
  Unit u = InterstitialUnit(*this);
  std::shared_ptr<platform::JavaObject> proxy = u.sdk->proxy;
  ScenarioInterstitial::Destroy();
  proxy->Call("OnLoaded", {});
  proxy->Call("OnFailedToLoad", {std::string("not an int"), 5});
  engine::MainThreadDispatcher::Drain();  // nothing to reach: no crash
  SUCCEED();
}

}  // namespace
