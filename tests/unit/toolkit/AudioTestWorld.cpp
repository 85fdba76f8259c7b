/*
 * Builds the world the audio tests run in and clears it away afterwards. The suite setup notes the
 * original asset root, opens the silent device and registers the components; each test then gets
 * its own preferences, an empty resource cache and the folder of generated clips. A test makes its
 * controller and advances time by ticking whole frames. Teardown runs in a fixed order: check the
 * log, wait for the workers, destroy the objects, then put the shared state back.
 */
#include "AudioTestWorld.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/center/BrumoCenter.h"
#include "tests/common/WavBytes.h"
#include "toolkit/AudioClipCollector.h"

namespace audiotest {
namespace {


// 16-bit stereo PCM at the mixer's rate, so that the length survives decoding exactly: a quiet square wave.
std::vector<unsigned char> Wav(float seconds) {
  // Adding 0.5 rounds to the nearest sample instead of cutting off: 0.2 s gives 8820.
  return testing_support::WavBytes(static_cast<uint32_t>(seconds * 44100 + 0.5f));
}

void Write(const std::filesystem::path& file, float seconds) {
  std::filesystem::create_directories(file.parent_path());
  const auto bytes = Wav(seconds);
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

const std::string& StagedAssetRoot() {
  static const std::string root = engine::Resources::root();
  return root;
}

const std::string& GeneratedAssetRoot() {
  // One folder per process: ctest runs the tests of this program side by side.
  struct Folder {
    std::filesystem::path dir;
    std::string text;
    Folder() {
      dir = std::filesystem::path(testing::TempDir()) / ("lavimo_toolkit_sounds_" + std::to_string(getpid()));
      // Process numbers are reused, so a folder left by an earlier run may be in the way.
      std::filesystem::remove_all(dir);
      Write(dir / "Sounds/Effects/beep.wav", kBeep);
      Write(dir / "Sounds/Effects/button.wav", kButton);
      Write(dir / "Sounds/Effects/Cars/Car_Move.wav", kCarMove);
      Write(dir / "Sounds/Effects/Decor/Decor_Key_0.wav", kDecorKey0);
      Write(dir / "Sounds/Effects/Decor/Decor_Key_1.wav", kDecorKey1);
      Write(dir / "Sounds/Music/0.wav", kMusicBack);
      Write(dir / "Sounds/Music/1.wav", kMusicIntro);
      text = dir.string();
    }
    ~Folder() {
      std::error_code ignored;
      // The error_code form does not throw on a failed delete, which matters in a destructor run
      // at program exit.
      std::filesystem::remove_all(dir, ignored);
    }
  };
  static const Folder folder;
  return folder.text;
}

void AudioWorld::SetUpTestSuite() {
  StagedAssetRoot();  // remember it before any test moves the root
  engine::AudioDevice::Open(engine::AudioMode::Silent);
  engine::RegisterAudioComponents();
  toolkit::RegisterAudioControllerComponents();
}

void AudioWorld::SetUp() {
  engine::AudioListener::SetPause(false);
  platform::PlayerPrefs::Install(&prefs);
  engine::Resources::SetRoot(GeneratedAssetRoot());
  // Clips cached under the previous root must not be served for this one.
  engine::Resources::ClearCache();
  engine::GameObject::Create("BrumoCenter")->AddComponent<service::BrumoCenter>();
}

void AudioWorld::TearDown() {
  EXPECT_EQ(log.errorCount(), 0) << "errors nobody expected:\n" << log.text();
  // Workers may still be removing entries, so they finish before the objects are destroyed. The
  // pointer is null in a test that made no controller.
  if (audio) audio->WaitForRemovals();
  world.DestroyAll();
  engine::Resources::SetRoot(StagedAssetRoot());
  engine::Resources::ClearCache();
  // The installed preferences are a member of this fixture and must be detached before it goes.
  platform::PlayerPrefs::Install(nullptr);
}

// The stored values are inverted: 0 means on and 1 means off.
void AudioWorld::SetSwitches(bool music, bool sound) {
  platform::PlayerPrefs::SetInt(service::BrumoCenter::mk_musicBrumoSetting, music ? 0 : 1);
  platform::PlayerPrefs::SetInt(service::BrumoCenter::mk_soundBrumoSetting, sound ? 0 : 1);
}

toolkit::AudioController* AudioWorld::MakeController(bool withCollector) {
  engine::GameObject* go = engine::GameObject::Create("Audio");
  // Added before Init, which would otherwise create a collector of its own.
  if (withCollector) go->AddComponent<toolkit::AudioClipCollector>();
  audio = go->AddComponent<toolkit::AudioController>();
  audio->Init();
  return audio;
}

void AudioWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Tick(kFrame);
}

}  // namespace audiotest
