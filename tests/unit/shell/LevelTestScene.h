// A game scene built as the game builds it (main camera with its cover, the long-lived controllers, the level
// controller with three levels, a catalogue with one car) and the service centre it starts, for the level
// lifecycle tests. Levels note every hook they run in Events().
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "shell/GameMainClass.h"
#include "shell/LevelType.h"

namespace leveltest {

// "<level number>:<hook>" for every hook the levels ran, in order.
std::vector<std::string>& Events();

struct SceneOptions {
  shell::LEVEL_TYPE startFrom = shell::LEVEL_TYPE::Menu;
  bool isLoadFromAwake = true;
  bool interstitials = false;  // the centre's advertisement façade has its interstitial unit switched on
  bool darkFader = false;      // the centre has a fader that starts black, as the preloader leaves it
};

class LevelSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Builds the scene of Options(); the level controller wakes up inside.
  void SetUp() override;
  // No error may have been logged unless the test cleared the capture after checking it.
  void TearDown() override;
  virtual SceneOptions Options() const { return {}; }

  void Frames(int n);
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Frames until the running level is `level` and visible; fails after 10 s of frames.
  int FramesUntilVisible(shell::LEVEL_TYPE level);
  // Frames until the levels noted `event` ("1:OnSceneEnd"); fails after 10 s of frames.
  void FramesUntil(const std::string& event);
  int Count(const std::string& event) const;
  shell::GameMainClass* level() const { return shell::GameMainClass::instance; }

  engine::World world;
  platform::MemoryPrefs prefs;
  engine::LogCapture log;
};

}  // namespace leveltest
