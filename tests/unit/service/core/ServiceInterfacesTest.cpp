// What the game relies on when it calls the service layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoCenter.h"
#include "service/center/BrumoPreloader.h"
#include "service/ui/Fader.h"

using namespace service;

namespace {

// Runs the service centre, its ads object and the screen fader in a real engine world, stepped by
// hand in 0.02 s frames. Before each test the fixture installs in-memory preferences and then a
// template from which the centre is built. Most tests go through StartCentre first, because the
// objects reached through _this() and instance() exist only once the centre does. The tests
// separate what is answered inside a call from what needs further frames.
struct ServiceTest : ::testing::Test {
  engine::World world;
  platform::MemoryPrefs prefs;
  static void SetUpTestSuite() {
    engine::RegisterRenderComponents();
    RegisterServiceComponents();
  }
  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    // The sprite starts with alpha 0, so the fader begins transparent; the fader test relies on
    // that when it expects BlackToTransparent to answer at once. The cover reference names the
    // child object itself.
    engine::TemplateLibrary::LoadFromText(BrumoCenter::kTemplatePath, R"({"name": "BrumoCenter", "components": [
        {"type": "BrumoCenter"}, {"type": "ZerurEru"}],
      "children": [{"name": "Fader", "components": [
        {"type": "SpriteRenderer", "sprite": "Builtin/White", "color": [0, 0, 0, 0]},
        {"type": "Fader", "cover": {"ref": "Fader"}}]}]})");
  }
  void TearDown() override {
    // The world goes first, while templates and preferences are still in place. The preferences
    // must be uninstalled because the static pointer refers to a fixture member that dies with the
    // test.
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
  }
  // Summing 0.02 is inexact and may give one frame more or less, so callers keep their check
  // points well away from the moment they test.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) world.Tick(0.02);
  }
  // The callback writes to a local variable, so it has to arrive within the two ticks below. A
  // failing ASSERT leaves only this helper; the calling test goes on.
  void StartCentre() {
    bool started = false;
    BrumoCenter::Create([&](EBrumoResult r) { started = r == EBrumoResult::_INSTA; });
    EXPECT_FALSE(started) << "the first start-up finishes on a later turn";
    world.Tick(0.02);
    world.Tick(0.02);
    ASSERT_TRUE(started);
  }
};

TEST_F(ServiceTest, CentreSpeaksTheStoredLanguage) {
  prefs.SetInt("mk_languageBrumoCenter", 15);  // German
  StartCentre();
  EXPECT_EQ(BrumoCenter::_this()->GetLanguage(), 15);
}

TEST_F(ServiceTest, CreatingAnExistingCentreAnswersAtOnce) {
  StartCentre();
  std::vector<EBrumoResult> heard;
  BrumoCenter::Create([&](EBrumoResult r) { heard.push_back(r); });
  EXPECT_EQ(heard, std::vector<EBrumoResult>{EBrumoResult::_ALREADY_INSTALLED});
}

TEST_F(ServiceTest, SwitchesDefaultToOnAndAreWrittenDown) {
  StartCentre();
  IBrumoCenter* centre = BrumoCenter::_this();
  EXPECT_TRUE(centre->GetMusic());
  EXPECT_TRUE(prefs.HasKey("mk_musicBrumoSetting"));
  // The stored number is inverted: 0 means on and 1 means off, which is why writing 1 below turns
  // the sound off. The fallback of -1 keeps a missing key from passing as 0.
  EXPECT_EQ(prefs.GetInt("mk_musicBrumoSetting", -1), 0);
  prefs.SetInt("mk_soundBrumoSetting", 1);
  EXPECT_FALSE(centre->GetSound());
}

TEST_F(ServiceTest, InterstitialSwitchedOffClosesBeforeTheCallReturns) {
  StartCentre();
  std::vector<std::string> heard;
  ZerurEru::_this()->InterstitialShow([&](bool) { heard.push_back("before"); },
                                      [&](EAdUnitStatus s) { heard.push_back(s == EAdUnitStatus::_NOT_USED ? "closed" : "?"); });
  // No frame is run after the call, so the answer must have come from inside it, and the "before"
  // callback must not have run.
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_FALSE(ZerurEru::_this()->BannerShow());
  EXPECT_EQ(ZerurEru::_this()->RewardGetTimeToShowing(), 99);
}

TEST_F(ServiceTest, PackageNameFollowsTheStore) {
  StartCentre();
  auto* ads = static_cast<ZerurEru*>(ZerurEru::_this());
  ads->googlePlayPackageName = "abc";  // a placeholder: too short
  EXPECT_EQ(ads->GetPackageName(), ads->applicationId);
  ads->googlePlayPackageName = "com.example.cars";
  EXPECT_EQ(ads->GetPackageName(), "com.example.cars");
  // The store type decides which identifier is used: the Google name set above is still valid, yet
  // the Apple one is returned.
  ads->eStoreType = EStoreType::_APPLE;
  ads->appleAppId = "id123";
  EXPECT_EQ(ads->GetPackageName(), "id123");
}

TEST_F(ServiceTest, FaderDarkensAndClearsAtItsRate) {
  StartCentre();
  Fader* fader = Fader::instance();
  ASSERT_TRUE(fader);
  std::vector<std::string> heard;
  fader->BlackToTransparent([&] { heard.push_back("already clear"); });
  EXPECT_EQ(heard, std::vector<std::string>{"already clear"}) << "answered at once while transparent";

  heard.clear();
  // Taken inside the callback because clearing follows at once; by the check at 0.9 s the alpha
  // may already have dropped below 1.
  float alphaAtBlack = -1;
  fader->StartingTo100(
      [&] {
        heard.push_back("black");
        alphaAtBlack = fader->alpha();
      },
      [&] { heard.push_back("clear"); });
  Run(0.7);
  EXPECT_TRUE(heard.empty()) << "a full darken takes about 0.81 s";
  Run(0.2);
  EXPECT_EQ(heard, std::vector<std::string>{"black"});
  EXPECT_FLOAT_EQ(alphaAtBlack, 1.0f);
  Run(0.9);
  EXPECT_EQ(heard, (std::vector<std::string>{"black", "clear"}));
  EXPECT_FLOAT_EQ(fader->alpha(), 0.0f);
}

TEST_F(ServiceTest, PreloaderStartsTheCentreDarkensAndLoadsTheGameScene) {
  // The builder only leaves a named object behind, so finding "GameScene" proves that scene 1 was
  // loaded.
  world.SetSceneBuilder(1, [] { engine::GameObject::Create("GameScene"); });
  engine::GameObject::Create("Boot")->AddComponent<BrumoPreloader>();
  Run(0.5);
  ASSERT_TRUE(BrumoCenter::_this());
  EXPECT_FALSE(engine::GameObject::Find("GameScene")) << "not before the screen is black";
  Run(0.6);
  EXPECT_TRUE(engine::GameObject::Find("GameScene"));
  EXPECT_FLOAT_EQ(Fader::instance()->alpha(), 1.0f) << "the game scene clears it";

  // A second boot finds the centre and steps aside.
  engine::GameObject* again = engine::GameObject::Create("Boot again");
  again->AddComponent<BrumoPreloader>();
  world.Tick(0.02);
  EXPECT_FALSE(again->activeSelf());
}

TEST_F(ServiceTest, MissingCentreTemplateStillStartsABareCentre) {
  // Loading under the same path replaces the template from SetUp. With no components in it, the
  // centre and the ads object have to be added by the start-up itself.
  engine::TemplateLibrary::LoadFromText(BrumoCenter::kTemplatePath, R"({"name": "Broken", "components": []})");
  StartCentre();
  EXPECT_TRUE(BrumoCenter::_this());
  EXPECT_TRUE(ZerurEru::_this());
}

}  // namespace
