/*
 * Builds a complete game scene from template text and drives it frame by frame for the level
 * lifecycle tests. SetUp resets the state that outlives a test, loads the centre, the three levels
 * and the car under the names the scene refers to, and instantiates the scene last, because the
 * level controller wakes up inside that call. The levels are RecordingLevel components that append
 * their hooks to the shared Events() list, and the waiting helpers tick the world and read that
 * list to learn how far a switch has come. TearDown checks the log and undoes the installation.
 */
#include "LevelTestScene.h"

#include "car/NCarsManager.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/LevelPrefabController.h"
#include "shell/ShellComponents.h"
#include "tests/unit/car/CarTestSupport.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"
#include "view/CameraController.h"
#include "view/CameraFadeController.h"

using namespace engine;
using shell::LEVEL_TYPE;

namespace leveltest {
namespace {

// A level that writes down every hook, prefixed by its level number.
class RecordingLevel final : public shell::GameMainClass {
 public:
  // The number comes from the curentLevel that the template sets, so the menu's first hook is
  // noted as "1:Init_First" and the same hook of another level stays distinct.
  void Note(const char* what) { Events().push_back(std::to_string(static_cast<int>(curentLevel)) + ":" + what); }

 protected:
  void Init_First() override { Note("Init_First"); }
  void Init() override { Note("Init"); }
  void OnSceneStart() override { Note("OnSceneStart"); }
  void OnSceneChangeDelay_Virtual() override { Note("OnSceneChangeDelay"); }
  void PreDestroy() override { Note("PreDestroy"); }
  // The only hook here that passes on to the base class, so its own work at the end of a scene
  // still runs. The note comes first and is already in the list by then.
  void OnSceneEnd() override {
    Note("OnSceneEnd");
    GameMainClass::OnSceneEnd();
  }
};

// Turns the enum value into the text the template expects. A value without an entry in the table
// becomes "None".
const char* Name(LEVEL_TYPE type) {
  for (const auto& [name, value] : EnumNames<LEVEL_TYPE>::kNames)
    if (value == type) return name;
  return "None";
}

std::string Centre(const SceneOptions& o) {
  std::string centre = R"({"name": "BrumoCenter", "components": [
      {"type": "BrumoCenter"}, {"type": "ZerurEru", "interstitialIsUse": )" +
                       std::string(o.interstitials ? "true" : "false") + "}]";
  // The component list is closed by now but the object is still open, so the children can be added
  // here. The final brace is added on return in both cases. The colour ends in FF, opaque black,
  // so the fader starts fully dark.
  if (o.darkFader) {
    centre += R"(, "children": [{"name": "Fader", "components": [
        {"type": "SpriteRenderer", "sprite": "Builtin/White", "color": "#000000FF"},
        {"type": "Fader", "cover": {"ref": "Fader"}}]}])";
  }
  return centre + "}";
}

// References are paths below the root object, such as "Main Camera/Cover", so renaming an object
// means changing each reference to it. The text breaks off inside the quotes of startFrom and
// again after isLoadFromAwake to let the options in.
std::string Scene(const SceneOptions& o) {
  return std::string(R"({"name": "Game", "children": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2, -10],
   "components": [{"type": "Camera", "orthographicSize": 2}],
   "children": [{"name": "Cover", "position": [0, 0, 1], "components": [
     {"type": "SpriteRenderer", "sprite": "Builtin/White", "color": "#000000", "drawMode": "Sliced", "size": [50, 50]},
     {"type": "CameraFadeController", "selfSprite": {"ref": "Main Camera/Cover"}, "timeCameraFade": 0.5}]}]},
  {"name": "Controllers", "components": [
     {"type": "CameraController", "mainCamera": {"ref": "Main Camera"}, "mainCameraTransform": {"ref": "Main Camera"}},
     {"type": "AudioController"}, {"type": "NCarsManager", "list_CarsPrefab": ["Test/Car_0"]},
     {"type": "LevelPrefabController", "startFrom": ")") +
         Name(o.startFrom) + R"(", "isLoadFromAwake": )" +
         (o.isLoadFromAwake ? "true" : "false") + R"(,
      "list_GamesMainPrefabs": ["Test/Menu", "Test/Introduction", "Test/Workshop"],
      "mc_audioController": {"ref": "Controllers"}, "mc_touchController": {"ref": "Touch"},
      "mc_cameraController": {"ref": "Controllers"}, "mc_cameraFadeController": {"ref": "Main Camera/Cover"},
      "mc_carsManager": {"ref": "Controllers"}}]},
  {"name": "Touch", "components": [{"type": "TouchController"}]}]})";
}

std::string Level(const char* name, const char* prev, const char* next) {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RecordingLevel", "curentLevel": ")" +
         name + R"(", "prevLevel": ")" + prev + R"(", "nextLevel": ")" + next + R"("}]})";
}

}  // namespace

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

void LevelSceneTest::SetUpTestSuite() {
  AudioDevice::Open(AudioMode::Silent);
  RegisterRenderComponents();
  RegisterAudioComponents();
  shell::RegisterShellComponents();
  static bool registered = false;
  // SetUpTestSuite runs once for each suite derived from this fixture, and several share a
  // process. The flag keeps the type from being registered again.
  if (!registered) TemplateRegistry::Register<RecordingLevel>("RecordingLevel").Inherits("GameMainClass");
  registered = true;
}

void LevelSceneTest::SetUp() {
  // Installed before the scene exists, so whatever reads preferences while waking up gets this
  // test's own empty store. TearDown takes it out again because it dies with the fixture.
  platform::PlayerPrefs::Install(&prefs);
  Application::CancelQuit();
  Events().clear();
  // Nothing of an earlier scene may pass for a controller this scene registered.
  shell::LevelPrefabController::prevLevelType = LEVEL_TYPE::None;
  shell::CameraController::instance = nullptr;
  shell::CameraFadeController::instance = nullptr;
  toolkit::AudioController::instance = nullptr;
  touch::TouchController::instance = nullptr;
  car::NCarsManager::instance = nullptr;

  const SceneOptions o = Options();
  TemplateLibrary::LoadFromText("Brumo/BrumoCenter", Centre(o));
  TemplateLibrary::LoadFromText("Test/Menu", Level("Menu", "Exit", "Introduction"));
  TemplateLibrary::LoadFromText("Test/Introduction", Level("Introduction", "Menu", "Workshop"));
  TemplateLibrary::LoadFromText("Test/Workshop", Level("Workshop", "Menu", "Introduction"));
  car_test::CarTemplate(0, false);
  ASSERT_TRUE(Instantiate(TemplateLibrary::LoadFromText("Test/Game", Scene(o))));
}

void LevelSceneTest::TearDown() {
  // Checked before the world is destroyed, so errors logged during the destruction do not count
  // here.
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  world.DestroyAll();
  TemplateLibrary::ClearCache();
  platform::PlayerPrefs::Install(nullptr);
}

void LevelSceneTest::Frames(int n) {
  // A fixed step of 1/60 s makes the tests independent of real time: Seconds(0.5) is 30 ticks
  // however long they take to run.
  for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
}

int LevelSceneTest::FramesUntilVisible(LEVEL_TYPE level) {
  const std::string wanted = std::to_string(static_cast<int>(level)) + ":OnSceneStart";
  for (int i = 1; i <= 600; ++i) {
    Frames(1);
    // The wanted note must be the latest one, so a start followed by another hook in the same
    // frame is not accepted. At least one frame is run, and the result is the number of frames it
    // took.
    if (!Events().empty() && Events().back() == wanted) return i;
  }
  ADD_FAILURE() << "level " << static_cast<int>(level) << " never became visible";
  return -1;
}

void LevelSceneTest::FramesUntil(const std::string& event) {
  for (int i = 1; i <= 600; ++i) {
    // Looks at the whole list before it ticks, so it returns at once, without a frame, if the
    // event was noted at any time earlier in the test.
    if (Count(event) > 0) return;
    Frames(1);
  }
  ADD_FAILURE() << "the levels never noted " << event;
}

int LevelSceneTest::Count(const std::string& event) const {
  int n = 0;
  for (const auto& e : Events()) n += e == event;
  return n;
}

}  // namespace leveltest
