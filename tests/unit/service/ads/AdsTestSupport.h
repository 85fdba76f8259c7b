// A small world for the ad scenario engine: memory preferences with the first-start rules, a fixed clock, the
// ads façade on an object, and fake plugin classes on the Java bridge that record every call and let a test
// answer as the plugin would.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/javabridge/JavaBridge.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ClientAdUnitType.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/ads/Varnex.h"
#include "service/ads/ZerurEru.h"
#include "service/core/ThreadTimer.h"
#include "service/core/UnixClock.h"
#include "service/core/dbLocal.h"

namespace adstest {

// One plugin object: what the unit asked of it.
struct FakeSdk {
  std::vector<std::string> calls;  // "Load:<id>:<price>", "Show", "Hide", "Destroy", "SetGravity:<g>"
  std::shared_ptr<platform::JavaObject> proxy;
  void Report(const char* method, std::vector<platform::JavaValue> args = {}) {
    proxy->Call(method, args);
    // The report's hop to the main thread, then what it posted in turn (the interstitial's completion).
    for (int turn = 0; turn < 3 && engine::MainThreadDispatcher::pending() > 0; ++turn)
      engine::MainThreadDispatcher::Drain();
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

class FakeSdkObject final : public platform::JavaObject {
 public:
  FakeSdkObject(std::string name, std::shared_ptr<FakeSdk> sdk) : name_(std::move(name)), sdk_(std::move(sdk)) {}
  const std::string& className() const override { return name_; }
  platform::JavaValue Call(std::string_view method, const std::vector<platform::JavaValue>& args) override {
    std::string call(method);
    for (const auto& a : args) {
      if (auto* s = std::get_if<std::string>(&a)) call.append(":").append(*s);
      if (auto* i = std::get_if<int>(&a)) call.append(":").append(std::to_string(*i));
    }
    sdk_->calls.push_back(call);
    return {};
  }

 private:
  std::string name_;
  std::shared_ptr<FakeSdk> sdk_;
};

struct Host : engine::Component {};

inline std::string ClassOf(const char* kind, const char* network) {
  std::string name = service::ClientAdUnitType::kPackage;
  return name.append("Example").append(kind).append(network);
}

struct AdsWorld : ::testing::Test {
  engine::World world;
  platform::MemoryPrefs prefs;
  platform::IPrefs* previousPrefs = nullptr;
  long long now = 1'700'000'000;
  std::function<long long()> previousClock;
  service::ZerurEru* ads = nullptr;
  std::map<std::string, std::shared_ptr<FakeSdk>> sdks;  // by class name: the last object made

  void SetUp() override {
    world.clock().maximumDeltaTime = 10;  // let the tests make long frames
    previousPrefs = platform::PlayerPrefs::Install(&prefs);
    previousClock = service::UnixClock::Install([this] { return now; });
    engine::MainThreadDispatcher::Clear();
    service::dbLocal::Create();
    service::ThreadTimer::Create();
    engine::GameObject* go = engine::GameObject::Create("Centre");
    ads = go->AddComponent<service::ZerurEru>();
    ads->isAdmob = ads->isFacebook = true;
    ads->bannerIsUse = ads->interstitialIsUse = ads->rewardIsUse = true;
    ads->interstitialPeriodShow = 30;
    for (const char* kind : {"Banner", "Interstitial", "Reward"})
      for (const char* network : {"_ADMOB", "_FACEBOOK"}) {
        const std::string cls = ClassOf(kind, network);
        platform::JavaBridge::RegisterClass(cls, [this, cls](const std::vector<platform::JavaValue>& args) {
          auto sdk = std::make_shared<FakeSdk>();
          sdk->proxy = std::get<std::shared_ptr<platform::JavaObject>>(args.at(0));
          sdks[cls] = sdk;
          return std::make_shared<FakeSdkObject>(cls, sdk);
        });
      }
    service::Varnex::Create({}, go->AddComponent<Host>());
    service::ScenarioBanner::Create();
    service::ScenarioInterstitial::Create();
    service::ScenarioReward::Create();
  }
  void TearDown() override {
    service::ScenarioBanner::Destroy();
    service::ScenarioInterstitial::Destroy();
    service::ScenarioReward::Destroy();
    service::Varnex::Destroy();
    for (const auto& [cls, sdk] : sdks) platform::JavaBridge::UnregisterClass(cls);
    engine::MainThreadDispatcher::Clear();
    service::ThreadTimer::Destroy();
    service::dbLocal::Destroy();
    service::UnixClock::Install(previousClock);
    platform::PlayerPrefs::Install(previousPrefs);
  }

  FakeSdk& Sdk(const char* kind, const char* network = "_ADMOB") {
    auto it = sdks.find(ClassOf(kind, network));
    if (it == sdks.end()) {
      ADD_FAILURE() << "no plugin object of " << kind << network;
      static FakeSdk none;
      return none;
    }
    return *it->second;
  }
  // A rules answer for one type, handed over as the server's.
  static std::string Answer(int type, const std::string& rules) {
    std::string answer = R"({"Q":[{"A":)";
    answer.append(std::to_string(type)).append(R"(,"R":[)").append(rules).append("]}]}");
    return answer;
  }
  void Rules(service::EAdUnitType::E type, const std::string& rules) {
    service::Varnex::OnScenarioGet(type, Answer(static_cast<int>(type), rules), false);
    engine::MainThreadDispatcher::Drain();
  }
};

}  // namespace adstest
