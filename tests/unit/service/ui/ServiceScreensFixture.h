// The shipped service centre (its template, the settings panel's layout, the art, fonts and locale file from
// the staged asset folder) in a world of its own, with in-memory stored preferences, and fingers on the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RuntimeSetup.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/device/WebOpener.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/Layouts.h"

namespace service_ui_test {

class ServiceScreens : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  static void SetUpTestSuite() {
    engine::AudioDevice::Open(engine::AudioMode::Silent);
    app::RegisterRuntime();
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
  }

  platform::MemoryPrefs prefs;
  std::unique_ptr<engine::World> world;
  platform::WebOpener::Recording opened;  // no browser starts from a test

  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    engine::Screen::NotifySize(1280, 720);
  }
  void TearDown() override {
    StopGame();
    platform::PlayerPrefs::Install(nullptr);
    engine::Screen::NotifySize(1280, 720);
  }

  // A new world with the service centre, run until its start-up has finished.
  void StartGame() {
    world = std::make_unique<engine::World>();
    bool started = false;
    service::BrumoCenter::Create([&](service::EBrumoResult) { started = true; });
    for (int i = 0; i < 600 && !started; ++i) Tick();
    ASSERT_TRUE(started);
    ASSERT_NE(service::Layouts::instance(), nullptr);
  }
  // Ends the run (the stored preferences stay, as on a device).
  void StopGame() {
    if (!world) return;
    world->DestroyAll();
    world.reset();
    engine::TemplateLibrary::ClearCache();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(kFrame);
  }
  void Run(double seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::Camera* ServiceCamera() const { return service::Layouts::_this()->_camera(); }
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 s = ServiceCamera()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  engine::Vector2 ScreenOf(const engine::Transform* t) const { return ScreenOf(t->position()); }

  void Pointer(engine::PointerEvent::Kind kind, engine::Vector2 at) {
    engine::Input::system().QueuePointer({kind, 0, at});
    Tick();
  }
  // Down and up on the next frame, then time for the button's bounce.
  void Tap(engine::Vector2 at, double settle = 0.5) {
    Pointer(engine::PointerEvent::Kind::Down, at);
    Pointer(engine::PointerEvent::Kind::Up, at);
    Run(settle);
  }
  void Tap(const engine::Transform* t, double settle = 0.5) { Tap(ScreenOf(t), settle); }
};

}  // namespace service_ui_test
