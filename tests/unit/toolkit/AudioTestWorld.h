// A world for the audio tests: the silent device, an asset folder of generated clips of known lengths, the
// service centre with in-memory preferences, and an audio controller with its clip collector.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "toolkit/AudioController.h"

namespace audiotest {

constexpr double kFrame = 1.0 / 60.0;

// Clip lengths in the generated folder (seconds). Sounds missing from it: washing_wisp (one-shot) and
// intro_puddle (loop).
constexpr float kBeep = 0.5f;           // Sounds/Effects/beep
constexpr float kButton = 0.2f;         // Sounds/Effects/button
constexpr float kCarMove = 1.0f;        // Sounds/Effects/Cars/Car_Move (engine loop)
constexpr float kDecorKey0 = 0.3f;      // Sounds/Effects/Decor/Decor_Key_0
constexpr float kDecorKey1 = 0.4f;      // Sounds/Effects/Decor/Decor_Key_1
constexpr float kMusicBack = 2.0f;      // Sounds/Music/0
constexpr float kMusicIntro = 1.5f;     // Sounds/Music/1

// The staged asset folder of the build, as the resource layer found it before any test moved the root.
const std::string& StagedAssetRoot();
// Writes the generated folder once per process and returns its path.
const std::string& GeneratedAssetRoot();

class AudioWorld : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Sets the stored switches ("on" true) as the settings panel would.
  void SetSwitches(bool music, bool sound);
  // A controller on its own object, with a collector unless told otherwise, after Init().
  toolkit::AudioController* MakeController(bool withCollector = true);
  void Frames(int n);
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  engine::World world;
  platform::MemoryPrefs prefs;
  engine::LogCapture log;
  toolkit::AudioController* audio = nullptr;
};

}  // namespace audiotest
