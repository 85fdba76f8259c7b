// The level controller against the service layer's answers: the centre's start-up result, the service fader
// clearing (then the banner), a scene that starts nothing, and an interstitial shown between two levels.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LevelTestScene.h"
#include "car/NCarsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "service/ui/Fader.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"
#include "view/CameraController.h"
#include "view/CameraFadeController.h"

using namespace engine;
using leveltest::Events;
using shell::LEVEL_TYPE;
using shell::LevelPrefabController;
using service::EAdUnitStatus;
using service::EBrumoResult;

namespace {

// An advertisement façade whose answers the test gives: a banner that is or is not ready, and interstitials
// that wait until the test shows and closes them.
class FakeAds final : public service::IZerurEru {
 public:
  // This is what BannerShow returns. It is read at the call, so a test may still set it after the
  // scene is built, as long as the fader has not cleared yet.
  bool bannerReady = false;
  int bannerShowCalls = 0;
  std::vector<bool> bannerFon;  // every BannerSetFon argument, in order
  // Each InterstitialShow adds one callback here and one at the same index of closed, so the size
  // of this list is the number of offers made so far.
  std::vector<service::DL_OnInterstitialBeforeShow> beforeShow;
  std::vector<service::DL_OnInterstitialClosed> closed;

  // The result is a reference, so it must point at something that outlives the call, hence the
  // empty_ member instead of a temporary string.
  const std::string& _zerurEruAccountId() const override { return empty_; }
  const std::string& _zerurEruToken() const override { return empty_; }
  service::EStoreType _eStoreType() const override { return service::EStoreType::_GOOGLE_PLAY; }
  service::EContentRating _eContentRating() const override { return service::EContentRating::_CHILDREN; }
  std::string GetPackageName() const override { return "test"; }
  void BannerSetFon(bool _isShow) override { bannerFon.push_back(_isShow); }
  void BannerFonColor(Color) override {}
  bool BannerShow() override {
    ++bannerShowCalls;
    return bannerReady;
  }
  void BannerHide() override {}
  void BannerSetGravity(service::EGravity) override {}
  float BannerGetHeight() override { return 0; }
  void InterstitialSetPeriodShow(int) override {}
  EAdUnitStatus IsInterstitialReady() override { return EAdUnitStatus::_READY; }
  // Keeps both callbacks and runs neither, so the ad stays pending. The test plays it by calling
  // beforeShow with true and then false, and ends it by calling closed, which is what lets the
  // level switch go on.
  void InterstitialShow(service::DL_OnInterstitialBeforeShow _onInterstitialBeforeShow,
                        service::DL_OnInterstitialClosed _onInterstitialClosed) override {
    beforeShow.push_back(std::move(_onInterstitialBeforeShow));
    closed.push_back(std::move(_onInterstitialClosed));
  }
  int RewardGetTimeToShowing() override { return 99; }
  EAdUnitStatus RewardIsReady() override { return EAdUnitStatus::_NOT_USED; }
  void RewardShow(service::DL_OnRewardFinished, const std::string&, const std::string&) override {}
  void RewardShowIgnore(service::DL_OnRewardFinished, const std::string&, const std::string&) override {}

 private:
  std::string empty_;
};

// The hooks installed by FakeServices capture nothing and reach the fake through this pointer. It
// is valid only while a FakeServices lives, and there can be just one of those at a time.
FakeAds* gAds = nullptr;
service::DL_OnBrumoResult gCentreAnswer;  // the level controller's start-up callback, while unanswered

// Puts the fake façade (and, when asked, a centre whose start-up the test answers) in front of the level
// controller for the life of the fixture.
class FakeServices {
 public:
  // As a member of a fixture this runs while the fixture is constructed, before SetUp instantiates
  // the scene. The hooks are therefore already in place when the level controller wakes up and
  // asks for its services.
  explicit FakeServices(bool fakeCentre) {
    gAds = &ads;
    gCentreAnswer = nullptr;
    LevelPrefabController::zerurEru = [] { return static_cast<service::IZerurEru*>(gAds); };
    // With false the controller's own way of making the centre stays, and the centre template of
    // the test scene is used and answers by itself.
    if (fakeCentre)
      LevelPrefabController::createBrumoCenter = [](service::DL_OnBrumoResult done) { gCentreAnswer = std::move(done); };
  }
  // Runs after TearDown, so the fake still answers while the world is being destroyed. Restoring
  // the hooks keeps the next test from reaching a dead fake through gAds.
  ~FakeServices() {
    LevelPrefabController::zerurEru = savedAds_;
    LevelPrefabController::createBrumoCenter = savedCentre_;
    gAds = nullptr;
    gCentreAnswer = nullptr;
  }
  FakeAds ads;

 private:
  // These initialisers run before the constructor's body, so they hold the hooks as they were
  // before it replaced them. Assigning them in the body after the replacement would save the
  // fakes.
  decltype(LevelPrefabController::zerurEru) savedAds_ = LevelPrefabController::zerurEru;
  decltype(LevelPrefabController::createBrumoCenter) savedCentre_ = LevelPrefabController::createBrumoCenter;
};

// Whether each long-lived controller has been registered as the game-wide instance.
void ExpectControllersRegistered(bool registered) {
  // SetUp nulls these pointers before it builds the scene, so a non-null one was registered by
  // this scene. The checks are EXPECTs so that one run reports each controller that disagrees.
  EXPECT_EQ(shell::CameraController::instance != nullptr, registered) << "camera controller";
  EXPECT_EQ(shell::CameraFadeController::instance != nullptr, registered) << "cover";
  EXPECT_EQ(toolkit::AudioController::instance != nullptr, registered) << "audio controller";
  EXPECT_EQ(touch::TouchController::instance != nullptr, registered) << "touch controller";
  EXPECT_EQ(car::NCarsManager::instance != nullptr, registered) << "car catalogue";
}

// ---- the centre's start-up answer

struct StartCase {
  const char* name;
  EBrumoResult answer;
  bool starts;
};
// Lets the test framework print a failing parameter by its case name instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartAnswerTest : public leveltest::LevelSceneTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  FakeServices services{true};
};

TEST_P(StartAnswerTest, LevelsStartOnlyOnceTheCentreHasStarted) {
  const StartCase& c = GetParam();
  // Three frames in which nothing answers: the request must have been made by then, and no level
  // or controller may exist yet.
  Frames(3);
  ASSERT_TRUE(gCentreAnswer) << "the level controller asked for the service centre";
  EXPECT_EQ(shell::GameMainClass::instance, nullptr) << "nothing starts before the answer";
  ExpectControllersRegistered(false);

  // Emptied before the call, so the global holds a callback only while a start-up is still
  // unanswered.
  auto answer = std::exchange(gCentreAnswer, nullptr);
  answer(c.answer);
  Seconds(2);
  ExpectControllersRegistered(c.starts);
  if (c.starts) {
    ASSERT_TRUE(level());
    EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
    // The prefix is the level number, 1 for the menu. A count of exactly one also catches a level
    // that is started twice.
    EXPECT_EQ(Count("1:OnSceneStart"), 1);
  } else {
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(GameObject::Find("Menu"), nullptr) << "no level is made";
    EXPECT_EQ(gAds->bannerShowCalls, 0);
    // A failed start-up is reported by a single error that names the controller. It has to be
    // cleared below once checked, because TearDown fails on any error left in the capture.
    EXPECT_EQ(log.errorCount(), 1) << log.text();
    EXPECT_TRUE(log.Contains("LevelPrefabController")) << log.text();
    log.Clear();
  }
}

const StartCase kStartCases[] = {{"Installed", EBrumoResult::_INSTA, true},
                                 {"AlreadyInstalled", EBrumoResult::_ALREADY_INSTALLED, true},
                                 {"Error", EBrumoResult::_ERROR, false}};
INSTANTIATE_TEST_SUITE_P(Answers, StartAnswerTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the service fader clearing, and a scene that starts nothing

struct FaderCase {
  const char* name;
  bool isLoadFromAwake;
  bool bannerReady;
};
void PrintTo(const FaderCase& c, std::ostream* os) { *os << c.name; }

class FaderClearTest : public leveltest::LevelSceneTest, public ::testing::WithParamInterface<FaderCase> {
 protected:
  // SetUp calls this while it builds the scene. The test parameter is already set then, so each
  // case gets its own scene.
  leveltest::SceneOptions Options() const override {
    return {.isLoadFromAwake = GetParam().isLoadFromAwake, .darkFader = true};
  }
  FakeServices services{false};
};

TEST_P(FaderClearTest, BannerIsAskedForOnceTheFaderIsClearAndItsStripFollowsTheAnswer) {
  const FaderCase& c = GetParam();
  services.ads.bannerReady = c.bannerReady;
  Frames(2);  // the centre has answered; the fader clears at 1.233 a second: about 0.81 s
  ASSERT_TRUE(service::Fader::instance());
  EXPECT_TRUE(service::Fader::instance()->isBusy());
  // 2 + 42 frames is about 0.73 s, just short of the 0.81 s the fader needs. The next 12 frames
  // bring it to about 0.93 s, past the end. Changing the fade speed means changing both waits.
  Seconds(0.7);
  EXPECT_GT(service::Fader::instance()->alpha(), 0.0f);
  EXPECT_EQ(services.ads.bannerShowCalls, 0) << "not while the fader is still dark";
  Seconds(0.2);
  EXPECT_EQ(service::Fader::instance()->alpha(), 0.0f);
  EXPECT_EQ(services.ads.bannerShowCalls, 1);
  // The braces build a list with one element, so this checks two things: BannerSetFon was called
  // exactly once, and its argument was the answer BannerShow gave.
  EXPECT_EQ(services.ads.bannerFon, std::vector<bool>{c.bannerReady}) << "the strip shows exactly with a banner";
  Seconds(2);
  EXPECT_EQ(services.ads.bannerShowCalls, 1) << "asked once";
}

TEST_P(FaderClearTest, ControllersAndLevelsStartOnlyInAPlayableScene) {
  const FaderCase& c = GetParam();
  Seconds(2);
  ExpectControllersRegistered(c.isLoadFromAwake);
  if (c.isLoadFromAwake) {
    ASSERT_TRUE(level());
    EXPECT_EQ(Count("1:OnSceneStart"), 1);
  } else {
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(Events().empty()) << "no level is made";
    EXPECT_TRUE(services.ads.beforeShow.empty());
  }
}

// Both tests run on each case. The idle one therefore also shows that a scene which starts no
// level still clears its fader and asks for the banner.
const FaderCase kFaderCases[] = {{"PlayableWithBanner", true, true},
                                 {"PlayableWithoutBanner", true, false},
                                 {"IdleWithBanner", false, true}};
INSTANTIATE_TEST_SUITE_P(Scenes, FaderClearTest, ::testing::ValuesIn(kFaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an interstitial between two levels

class InterstitialTest : public leveltest::LevelSceneTest {
 protected:
  FakeServices services{false};
};

// The -1 lies outside the volumes the test expects, 0 and 1, so a missing track or source fails
// the comparison and cannot pass as silence.
float MusicVolume(toolkit::PlaySoundClass* music) {
  return music && music->AudioSource() ? music->AudioSource()->volume : -1.0f;
}

// Follows one switch from menu to workshop: the menu ends, the ad is offered, covers the game,
// goes away, and only its closing answer lets the workshop be made.
TEST_F(InterstitialTest, AnAdOverTheCoveredGameSilencesItAndTakesItsTouchesUntilItHasGone) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  Seconds(1);
  level()->nextLevel = LEVEL_TYPE::Workshop;  // the menu's music plays on into the workshop, under the ad
  level()->OnLevelComplete();
  FramesUntil("1:OnSceneEnd");
  ASSERT_EQ(services.ads.beforeShow.size(), 1u) << "one offer per switch";
  touch::TouchController* touch = touch::TouchController::instance;
  auto tracks = toolkit::AudioController::instance->GetPlaySoundClass(toolkit::MUSIC_TYPE::MUSIC_BACK);
  ASSERT_EQ(tracks.size(), 1u);
  // A Ref turns false once its object is destroyed, which is how the loop below tells a paused
  // track from a stopped one.
  Ref<toolkit::PlaySoundClass> music = tracks.front();
  EXPECT_NEAR(MusicVolume(music.get()), 1.0f, 1e-3f);

  struct Phase {
    const char* name;
    bool isBeforeShowing;
    bool touchesOn;
    float musicVolume;
  };
  const Phase kPhases[] = {{"the ad covers the screen", true, false, 0.0f},
                           {"the ad has gone", false, true, 1.0f}};
  for (const Phase& phase : kPhases) {
    SCOPED_TRACE(phase.name);
    // The same callback is called in both phases, true when the ad opens and false when it has
    // gone, so it is left in the list and not moved out.
    services.ads.beforeShow.front()(phase.isBeforeShowing);
    EXPECT_EQ(touch->gameObject()->activeSelf(), phase.touchesOn);
    ASSERT_TRUE(music) << "paused, not stopped";
    EXPECT_NEAR(MusicVolume(music.get()), phase.musicVolume, 1e-3f);
    // Half a second of frames makes sure that no fade or update brings the volume or the touches
    // back while the phase lasts.
    Seconds(0.5);
    EXPECT_EQ(touch->gameObject()->activeSelf(), phase.touchesOn) << "and stays so";
    EXPECT_NEAR(MusicVolume(music.get()), phase.musicVolume, 1e-3f);
    EXPECT_EQ(GameObject::Find("Workshop"), nullptr) << "no level while the ad is open";
  }

  // The ad leaving the screen is not enough: the switch waits for this second callback, and even
  // then the level appears on the next frame and not inside the call.
  services.ads.closed.front()(EAdUnitStatus::_CLOSED);
  EXPECT_EQ(GameObject::Find("Workshop"), nullptr) << "made a frame after the offer is over";
  Frames(1);
  EXPECT_TRUE(GameObject::Find("Workshop"));
  FramesUntilVisible(LEVEL_TYPE::Workshop);
  // Compares the track object itself, so music that was stopped and started again during the
  // switch would fail although it sounds the same.
  EXPECT_EQ(toolkit::AudioController::instance->GetPlaySoundClass(toolkit::MUSIC_TYPE::MUSIC_BACK).front(),
            music.get());
}

}  // namespace
