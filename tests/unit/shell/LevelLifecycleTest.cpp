// The level lifecycle on a game scene built as the game builds it: controllers, a cover, three levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoCenter.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "shell/ShellComponents.h"
#include "toolkit/AudioController.h"

using namespace engine;
using shell::GameMainClass;
using shell::LEVEL_TYPE;
using shell::LevelPrefabController;
using toolkit::MUSIC_TYPE;

namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A level that writes down every hook, prefixed by its level number.
class RecordingLevel final : public GameMainClass {
 public:
  void Note(const char* what) { Events().push_back(std::to_string(static_cast<int>(curentLevel)) + ":" + what); }

 protected:
  void Init_First() override { Note("Init_First"); }
  void Init() override { Note("Init"); }
  void OnSceneStart() override { Note("OnSceneStart"); }
  void OnSceneChangeDelay_Virtual() override { Note("OnSceneChangeDelay"); }
  void PreDestroy() override { Note("PreDestroy"); }
  void OnSceneEnd() override {
    Note("OnSceneEnd");
    GameMainClass::OnSceneEnd();
  }
};

constexpr const char* kCentre = R"({"name": "BrumoCenter", "components": [
    {"type": "BrumoCenter"}, {"type": "ZerurEru", "interstitialIsUse": %INTERSTITIAL%}]})";

constexpr const char* kScene = R"({"name": "Game", "children": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2, -10],
   "components": [{"type": "Camera", "orthographicSize": 2}],
   "children": [{"name": "Cover", "position": [0, 0, 1], "components": [
     {"type": "SpriteRenderer", "sprite": "Builtin/White", "color": "#000000", "drawMode": "Sliced", "size": [50, 50]},
     {"type": "CameraFadeController", "selfSprite": {"ref": "Main Camera/Cover"}, "timeCameraFade": 0.5}]}]},
  {"name": "Controllers", "components": [
     {"type": "CameraController", "mainCamera": {"ref": "Main Camera"}, "mainCameraTransform": {"ref": "Main Camera"}},
     {"type": "AudioController"}, {"type": "NCarsManager"},
     {"type": "LevelPrefabController", "startFrom": "Menu",
      "list_GamesMainPrefabs": ["Test/Menu", "Test/Introduction", "Test/Workshop"],
      "mc_audioController": {"ref": "Controllers"}, "mc_touchController": {"ref": "Touch"},
      "mc_cameraController": {"ref": "Controllers"}, "mc_cameraFadeController": {"ref": "Main Camera/Cover"},
      "mc_carsManager": {"ref": "Controllers"}}]},
  {"name": "Touch", "components": [{"type": "TouchController"}]}]})";

std::string Level(const char* name, const char* prev, const char* next) {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RecordingLevel", "curentLevel": ")" +
         name + R"(", "prevLevel": ")" + prev + R"(", "nextLevel": ")" + next + R"("}]})";
}

struct LevelLifecycleTest : ::testing::TestWithParam<bool> {
  World world;
  platform::MemoryPrefs prefs;

  static void SetUpTestSuite() {
    AudioDevice::Open(AudioMode::Silent);
    RegisterRenderComponents();
    RegisterAudioComponents();
    shell::RegisterShellComponents();
    TemplateRegistry::Register<RecordingLevel>("RecordingLevel").Inherits("GameMainClass");
  }

  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    Application::CancelQuit();
    Events().clear();
    LevelPrefabController::prevLevelType = LEVEL_TYPE::None;
    std::string centre = kCentre;
    centre.replace(centre.find("%INTERSTITIAL%"), 14, interstitials() ? "true" : "false");
    TemplateLibrary::LoadFromText("Brumo/BrumoCenter", centre);
    TemplateLibrary::LoadFromText("Test/Menu", Level("Menu", "Exit", "Introduction"));
    TemplateLibrary::LoadFromText("Test/Introduction", Level("Introduction", "Menu", "Workshop"));
    TemplateLibrary::LoadFromText("Test/Workshop", Level("Workshop", "Menu", "Introduction"));
    ASSERT_TRUE(Instantiate(TemplateLibrary::LoadFromText("Test/Game", kScene)));
  }
  LogCapture log;
  void TearDown() override {
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    world.DestroyAll();
    TemplateLibrary::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
  }

  bool interstitials() const { return GetParam(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
  }
  // Frames until the running level is `level` and visible; fails after 10 s of frames.
  int FramesUntilVisible(LEVEL_TYPE level) {
    const std::string wanted = std::to_string(static_cast<int>(level)) + ":OnSceneStart";
    for (int i = 1; i <= 600; ++i) {
      Frames(1);
      if (!Events().empty() && Events().back() == wanted) return i;
    }
    ADD_FAILURE() << "level " << static_cast<int>(level) << " never became visible";
    return -1;
  }
  GameMainClass* level() const { return GameMainClass::instance; }
  service::ZerurEru* ads() const { return static_cast<service::ZerurEru*>(service::ZerurEru::_this()); }
};

TEST_P(LevelLifecycleTest, FirstLevelStartsWithoutAnAdAndEachSwitchOffersOne) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
  EXPECT_EQ(ads()->interstitialRequests(), 0) << "no advertisement before the first level";
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:Init_First", "1:Init", "1:OnSceneStart"}));
  EXPECT_EQ(LevelPrefabController::prevLevelType, LEVEL_TYPE::None);

  Events().clear();
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:OnSceneChangeDelay", "1:PreDestroy", "1:OnSceneEnd",
                                                "40:Init_First", "40:Init", "40:OnSceneStart"}));
  EXPECT_EQ(ads()->interstitialRequests(), 1);
  EXPECT_EQ(LevelPrefabController::prevLevelType, LEVEL_TYPE::Menu);
  Frames(2);
  EXPECT_EQ(GameObject::Find("Menu"), nullptr) << "the old level is gone";
}

TEST_P(LevelLifecycleTest, NextLevelComesAFrameAfterTheAdOfferIsOver) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnLevelComplete();
  int framesToNewLevel = 0;
  while (Events().empty() || Events().back() != "1:OnSceneEnd") Frames(1);
  while (!GameObject::Find("Introduction")) {
    Frames(1);
    ++framesToNewLevel;
  }
  // Switched off, the offer is over at once and the level comes one frame later; switched on, the
  // answer takes a main-thread turn more.
  EXPECT_EQ(framesToNewLevel, interstitials() ? 2 : 1);
}

TEST_P(LevelLifecycleTest, RepeatedRequestsCloseTheLevelOnceAndLoadTheLastOne) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnBack();
  level()->OnBack();  // ignored: a switch is under way
  EXPECT_EQ(level()->levelToLoad, LEVEL_TYPE::Exit);
  level()->OnSceneLoad(LEVEL_TYPE::Workshop);  // replaces the target until the cover is opaque
  FramesUntilVisible(LEVEL_TYPE::Workshop);
  int closings = 0;
  for (const auto& e : Events()) closings += e == "1:OnSceneEnd";
  EXPECT_EQ(closings, 1);
  EXPECT_FALSE(Application::isQuitRequested());
}

TEST_P(LevelLifecycleTest, ExitQuitsInsteadOfLoading) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnBack();  // the menu's back leads to Exit
  Frames(60);
  EXPECT_TRUE(Application::isQuitRequested());
  EXPECT_TRUE(GameObject::Find("Menu")) << "nothing is destroyed";
  EXPECT_EQ(ads()->interstitialRequests(), 0);
}

TEST_P(LevelLifecycleTest, LevelWithoutTemplateFallsBackToTheFirst) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnSceneLoad(static_cast<LEVEL_TYPE>(77));
  FramesUntilVisible(LEVEL_TYPE::Menu);
  EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
}

// Whether a live instance of the track is heard (its source plays), and the loudness of the first one.
bool MusicPlays(MUSIC_TYPE track) {
  for (toolkit::PlaySoundClass* music : toolkit::AudioController::instance->GetPlaySoundClass(track))
    if (music->AudioSource() && music->AudioSource()->isPlaying()) return true;
  return false;
}
float MusicVolume(MUSIC_TYPE track) {
  auto live = toolkit::AudioController::instance->GetPlaySoundClass(track);
  return live.empty() || !live.front()->AudioSource() ? 0.0f : live.front()->AudioSource()->volume;
}

TEST_P(LevelLifecycleTest, MusicRunsOnBetweenMenuAndWorkshopAndChangesForTheRoad) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  auto* audio = toolkit::AudioController::instance;
  ASSERT_TRUE(audio);
  EXPECT_TRUE(MusicPlays(MUSIC_TYPE::MUSIC_BACK));
  EXPECT_NEAR(MusicVolume(MUSIC_TYPE::MUSIC_BACK), 1.0f, 1e-3f);

  level()->nextLevel = LEVEL_TYPE::Workshop;
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Workshop);
  EXPECT_EQ(audio->GetPlaySoundClass(toolkit::PlaySoundClass::AUDIO_TYPE::music).size(), 1u)
      << "the same track plays on";
  EXPECT_NEAR(MusicVolume(MUSIC_TYPE::MUSIC_BACK), 1.0f, 1e-3f);

  level()->OnLevelComplete();  // the workshop leads to the road
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  Frames(40);
  EXPECT_FALSE(MusicPlays(MUSIC_TYPE::MUSIC_BACK)) << "faded out and gone";
  EXPECT_TRUE(audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).empty());
  EXPECT_TRUE(MusicPlays(MUSIC_TYPE::MUSIC_INTRO));
}

TEST_P(LevelLifecycleTest, LevelStartResetsTheMainCamera) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
  const Vector3 p = camera->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_FLOAT_EQ(p.z, -10) << "depth kept";
}

INSTANTIATE_TEST_SUITE_P(Interstitials, LevelLifecycleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
