// A world with a free frame length, an asset folder of its own for clip files, and small object helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace animtest {

struct AnimFixture : ::testing::Test {
  engine::World world;
  std::filesystem::path dir;

  AnimFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("lavimo-anim-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::AnimationAssets::SetRoot(dir.string());
    world.clock().maximumDeltaTime = 100;  // tests take big steps on purpose
  }
  ~AnimFixture() override {
    world.DestroyAll();
    engine::AnimationAssets::ClearCache();
    std::filesystem::remove_all(dir);
  }

  // Writes <dir>/<path>.json.
  void WriteAsset(const std::string& path, const std::string& text) {
    const auto file = dir / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::string FileOf(const std::string& path) const { return (dir / (path + ".json")).string(); }

  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent->transform());
  }
};

}  // namespace animtest
