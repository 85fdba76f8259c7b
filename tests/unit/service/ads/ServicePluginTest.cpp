// The desktop stand-in of the advertisement plugin: what a script makes a network answer, and that a broken
// script leaves every network answering "no fill" instead of stopping anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "platform/javabridge/JavaBridge.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "plugins/service/ServicePlugins.h"

namespace {

// Receives the unit's reports as the Java listener would and keeps them as text. A code is
// appended only when the first argument is an integer, so a load failure reads "OnFailedToLoad:3"
// while a report without a code stays a bare method name.
struct Recorder final : platform::AndroidJavaProxy {
  Recorder() : AndroidJavaProxy("com.zerureru.brumoplugin.exampleNetworks.IOnClientAdUnit") {}
  std::vector<std::string> heard;
  platform::JavaValue Invoke(std::string_view method, const std::vector<platform::JavaValue>& args) override {
    std::string call(method);
    if (!args.empty())
      if (auto* code = std::get_if<int>(&args[0])) call.append(":").append(std::to_string(*code));
    heard.push_back(call);
    return {};
  }
};

// The class name carries both the kind and the network, and these match the "interstitial" entry
// under "_ADMOB" in the scripts below.
constexpr const char* kInterstitial = "com.zerureru.brumoplugin.exampleNetworks.ExampleInterstitial_ADMOB";

struct ServicePluginTest : ::testing::Test {
  engine::World world;
  // The registration outlives the fixture, so it is taken back here even when a test ended early
  // on a failed assertion.
  void TearDown() override { plugins::UnregisterServicePlugin(); }
  // The reports of one load, over two seconds of frames.
  std::vector<std::string> LoadWith(const std::string& script) {
    // The script has to be registered before the unit is created, since creating the unit goes
    // through the registered plugin.
    plugins::RegisterServicePluginWithScript(script, "test.json");
    auto proxy = std::make_shared<Recorder>();
    auto unit = platform::JavaBridge::New(kInterstitial, {std::static_pointer_cast<platform::JavaObject>(proxy)});
    EXPECT_NE(unit, nullptr);
    // `EXPECT_NE` records the failure but lets the function run on, and the fatal `ASSERT_NE`
    // cannot be used in a function that returns a value. The early return keeps the null pointer
    // from being used.
    if (!unit) return {};
    unit->Call("Load", {std::string("id"), 2});
    // 20 frames of 0.1 s are 2 s. An answer after 0.5 s or 1 s falls inside that window, while one
    // set to 60 s leaves the list empty.
    for (int i = 0; i < 20; ++i) world.Tick(0.1);
    return proxy->heard;
  }
};

TEST_F(ServicePluginTest, ScriptSaysHowANetworkAnswersALoad) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> heard;
  };
  const Case kCases[] = {
      {"no script: no fill", "", {"OnFailedToLoad:3"}},
      {"fill", R"({"networks":{"_ADMOB":{"interstitial":{"load":"fill","loadSeconds":0.5}}}})", {"OnLoaded"}},
      {"fail with the scripted code", R"({"networks":{"_ADMOB":{"interstitial":{"load":"fail","failCode":0}}}})",
       {"OnFailedToLoad:0"}},
      {"timeout after its time, as a network error",
       R"({"networks":{"_ADMOB":{"interstitial":{"load":"timeout","timeoutSeconds":1}}}})", {"OnFailedToLoad:2"}},
      {"not yet answered within its load time",
       R"({"networks":{"_ADMOB":{"interstitial":{"load":"fill","loadSeconds":60}}}})", {}},
      {"another network's script does not apply", R"({"networks":{"_FACEBOOK":{"interstitial":{"load":"fill"}}}})",
       {"OnFailedToLoad:3"}},
      {"not JSON: no fill", "{networks", {"OnFailedToLoad:3"}},
      {"a wrong type keeps the default", R"({"networks":{"_ADMOB":{"interstitial":{"load":7}}}})",
       {"OnFailedToLoad:3"}},
      {"an unknown answer is taken as a failure",
       R"({"networks":{"_ADMOB":{"interstitial":{"load":"sometimes"}}}})", {"OnFailedToLoad:3"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Comparing the whole list also catches a report that comes twice or one too many, not just a
    // missing one.
    EXPECT_EQ(LoadWith(c.script), c.heard);
    plugins::UnregisterServicePlugin();
  }
}

TEST_F(ServicePluginTest, ShownInterstitialReportsShowingAndClosesOnlyByItsButton) {
  plugins::RegisterServicePluginWithScript(R"({"networks":{"_ADMOB":{"interstitial":{"load":"fill"}}}})", "t");
  auto proxy = std::make_shared<Recorder>();
  auto unit = platform::JavaBridge::New(kInterstitial, {std::static_pointer_cast<platform::JavaObject>(proxy)});
  ASSERT_NE(unit, nullptr);
  unit->Call("Load", {std::string("id"), 2});
  // One second of frames lets the scripted fill arrive, so `Show` is called on a loaded unit.
  for (int i = 0; i < 10; ++i) world.Tick(0.1);
  unit->Call("Show", {});
  for (int i = 0; i < 100; ++i) world.Tick(0.1);  // ten seconds untouched: it stays
  // The exact list is the proof that nothing closed the advertisement: after 100 frames of 0.1 s
  // an "OnClosed" would stand as a third entry.
  EXPECT_EQ(proxy->heard, (std::vector<std::string>{"OnLoaded", "OnShowing"}));
}

TEST_F(ServicePluginTest, DeviceIdentityIsStoredAndReportedAgain) {
  platform::MemoryPrefs prefs;
  // The earlier store is remembered and put back at the end, because `prefs` is a local object and
  // must not stay installed after the test.
  platform::IPrefs* previous = platform::PlayerPrefs::Install(&prefs);
  plugins::RegisterServicePluginWithScript("", "");
  struct Client final : platform::AndroidJavaProxy {
    Client() : AndroidJavaProxy("com.zerureru.brumoplugin.IOnClient") {}
    std::vector<std::string> ids;
    platform::JavaValue Invoke(std::string_view method, const std::vector<platform::JavaValue>& args) override {
      // Takes the identifier from the second of four arguments. A report of another shape is
      // passed over, and the count check below would then show it as missing.
      if (method == "OnGetClientID" && args.size() == 4)
        if (auto* id = std::get_if<std::string>(&args[1])) ids.push_back(*id);
      return {};
    }
  };
  auto client = std::make_shared<Client>();
  // Both runs create a new service object on the same store and client. An equal identifier can
  // therefore come only from what was kept outside the service object.
  for (int run = 0; run < 2; ++run) {
    auto service = platform::JavaBridge::New(
        "com.zerureru.brumoplugin.ZerurEru",
        {platform::JavaBridge::currentActivity(), std::static_pointer_cast<platform::JavaObject>(client), false, 0});
    ASSERT_NE(service, nullptr);
    service->Call("GetClientID", {});
  }
  ASSERT_EQ(client->ids.size(), 2u);
  // 32 hexadecimal digits and 4 hyphens make 36 characters.
  EXPECT_EQ(client->ids[0].size(), 36u) << "a UUID";
  EXPECT_EQ(client->ids[0], client->ids[1]);
  platform::PlayerPrefs::Install(previous);
}

}  // namespace
