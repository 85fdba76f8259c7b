// The runtime switched on as the game does: the shipped animation clips and sounds load through their
// resource paths, and a template can name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RuntimeSetup.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Resource paths (no extension) of every file with one of the extensions under a folder of the assets.
std::vector<std::string> ShippedPaths(const std::string& folder, std::initializer_list<const char*> extensions) {
  std::vector<std::string> out;
  const fs::path root = Resources::root();
  // This form of the iterator throws when the folder does not exist, so a missing asset folder
  // fails the test instead of giving an empty list.
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    for (const char* ext : extensions) {
      if (entry.is_regular_file() && entry.path().extension() == ext) {
        // Relative to the root, not to the folder, with only the last extension removed and
        // forward slashes throughout: Animation/car_1/Wonder.json under the root gives
        // Animation/car_1/Wonder. A sound shipped as both .ogg and .wav would be listed twice.
        out.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
      }
    }
  }
  return out;
}

struct RuntimeSetupTest : ::testing::Test {
  // Runs once before the first test of the suite, so the tests share the silent device and the
  // registrations, while each gets a World of its own with its fixture object.
  static void SetUpTestSuite() {
    AudioDevice::Open(AudioMode::Silent);
    app::RegisterRuntime();
  }
  World world;
  void TearDown() override {
    // Objects are destroyed before the caches are emptied; after that the next test has to load
    // its templates and resources afresh.
    world.DestroyAll();
    TemplateLibrary::ClearCache();
    Resources::ClearCache();
  }
};

TEST_F(RuntimeSetupTest, EveryShippedClipAndSoundLoadsByItsPath) {
  // State machines live in Animation/Controllers; every other file under Animation is a clip.
  auto clips = ShippedPaths("Animation", {".json"});
  // The walk goes into subfolders, so the controllers are in this list too; they are taken out
  // here and loaded as their own type below.
  std::erase_if(clips, [](const std::string& path) { return path.starts_with("Animation/Controllers/"); });
  const auto controllers = ShippedPaths("Animation/Controllers", {".json"});
  const auto sounds = ShippedPaths("Sounds", {".ogg", ".wav"});
  // With an empty list the loops below would pass without loading anything.
  ASSERT_FALSE(clips.empty());
  ASSERT_FALSE(controllers.empty());
  ASSERT_FALSE(sounds.empty());
  // One capture spans all three loops, so a file that loads but logs an error on the way still
  // fails the count at the end.
  LogCapture log;
  for (const auto& path : clips) {
    const auto clip = Resources::Load<AnimationClip>(path);
    ASSERT_TRUE(clip) << path << "\n" << log.text();
    EXPECT_GT(clip->length(), 0.0f) << path;
  }
  for (const auto& path : controllers) {
    const auto controller = Resources::Load<AnimatorController>(path);
    ASSERT_TRUE(controller) << path << "\n" << log.text();
    EXPECT_FALSE(controller->states().empty()) << path;
  }
  for (const auto& path : sounds) {
    const auto clip = Resources::Load<AudioClip>(path);
    ASSERT_TRUE(clip) << path << "\n" << log.text();
    EXPECT_GT(clip->length(), 0.0f) << path;
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(RuntimeSetupTest, MissingSoundIsLoggedAndLeavesTheSourceSilent) {
  // Started before the template is read, so the message is caught whether the sound is looked up
  // then or at instantiation.
  LogCapture log;
  auto t = TemplateLibrary::LoadFromText(
      "Test/Horn", R"({"name": "Horn", "components": [{"type": "AudioSource", "clip": "Sounds/No/Such"}]})");
  GameObject* horn = Instantiate(t);
  ASSERT_TRUE(horn);
  EXPECT_TRUE(log.Contains("Sounds/No/Such")) << log.text();
  auto* source = horn->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  // The component is still made when its sound is missing; only its clip stays null.
  EXPECT_FALSE(source->clip);
  world.Tick(0.02);
  EXPECT_FALSE(source->isPlaying());
}

// A car's "Wonder" clip, played from a template, swaps the eye sprites through the sprite binding and
// plays its shipped sound on the silent device.
TEST_F(RuntimeSetupTest, TemplateWithClipAndSoundPlaysThem) {
  // Any shipped effect will do, so the test names no file and does not rely on the order of the
  // walk.
  const std::string sound = ShippedPaths("Sounds/Effects", {".ogg", ".wav"}).front();
  // The path is spliced between two raw strings, so it must not hold a character that JSON needs
  // escaped.
  auto t = TemplateLibrary::LoadFromText("Test/Car", R"({"name": "Car", "components": [
        {"type": "Animation", "clips": ["Animation/car_1/Wonder"], "playAutomatically": true},
        {"type": "AudioSource", "clip": ")" + sound + R"("}],
      "children": [{"name": "Body", "children": [
                     {"name": "Face", "children": [
                       {"name": "Eyes", "components": [{"type": "SpriteRenderer"}]},
                       {"name": "Mouth", "components": [{"type": "SpriteRenderer"}]}]}]}]})");
  // Capture begins after the template is read, so the error count at the end covers instantiation
  // and the ticks.
  LogCapture log;
  GameObject* car = Instantiate(t);
  ASSERT_TRUE(car) << log.text();
  auto* eyes = car->transform()->Find("Body/Face/Eyes")->gameObject()->GetComponent<SpriteRenderer>();
  auto* source = car->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  world.Tick(0.02);
  world.Tick(0.1);
  // The template gives this renderer no sprite, so one found here was set by the clip.
  ASSERT_TRUE(eyes->sprite) << log.text();
  EXPECT_EQ(eyes->sprite->name(), "eyes_surprised");
  EXPECT_TRUE(source->isPlaying());
  // Seventeen ticks ask for 0.85 s more, 0.97 s with the two above, by when the clip must have
  // swapped the eyes again.
  for (int i = 0; i < 17; ++i) world.Tick(0.05);  // the frame clock caps single steps
  EXPECT_EQ(eyes->sprite->name(), "eyes_open") << "clip time " << car->GetComponent<Animation>()->time();
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

}  // namespace
