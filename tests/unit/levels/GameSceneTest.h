// A fixture for the level tests on the shipped game scene: the runtime registered over the staged assets, fresh
// preferences, a screen of the test's size, no level before the first, and frames that leave the worker thread
// reading the car pictures a moment of real time. Every test ends without an error in the log.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/RuntimeSetup.h"
#include "car/ConfigGames.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "plugins/service/ServicePlugins.h"
#include "shell/LevelPrefabController.h"

namespace levels_test {

template <class Base = ::testing::Test>
struct GameSceneTest : Base {
  static void SetUpTestSuite() {
    engine::AudioDevice::Open(engine::AudioMode::Silent);
    app::RegisterRuntime();
    plugins::RegisterServicePlugin();  // the service layer's plugin classes, as the desktop program has them
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
  }

  engine::World world;
  platform::MemoryPrefs prefs;
  engine::LogCapture log;

  void SetUp() override { Prepare(1280, 720); }
  void TearDown() override {
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    engine::Resources::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
    engine::Screen::NotifySize(1280, 720);
  }

  void Prepare(int width, int height) {
    platform::PlayerPrefs::Install(&prefs);
    engine::Screen::NotifySize(width, height);
    engine::Application::CancelQuit();
    shell::LevelPrefabController::prevLevelType = shell::LEVEL_TYPE::None;
    car::ConfigGames::selectedCarID = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace levels_test
