// Particle holders made in a level go under that level's transform, so they end with it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "shell/GameMainClass.h"
#include "shell/ShellComponents.h"
#include "toolkit/ParticleSystemController.h"

using namespace engine;
using shell::GameMainClass;
using toolkit::ParticleSystemController;

namespace {

struct ParticleHolderLevelTest : ::testing::Test {
  World world;
  void SetUp() override { shell::RegisterShellComponents(); }
  // The holder is created without a parent, so a parent found after Init was given by Init.
  ParticleSystemController* MakeHolder() {
    return GameObject::Create("Sparkles")->AddComponent<ParticleSystemController>();
  }
};

TEST_F(ParticleHolderLevelTest, HolderGoesUnderTheRunningLevelsTransform) {
  GameObject* levelObject = GameObject::Create("Workshop");
  GameObject* content = GameObject::Create("Content", levelObject->transform());
  auto* level = levelObject->AddComponent<GameMainClass>();
  // Points at a child instead of the level's own transform, so the test can tell the field from
  // the fallback to the level's object.
  level->_transform = content->transform();
  ASSERT_EQ(GameMainClass::instance, level);
  ParticleSystemController* holder = MakeHolder();
  holder->Init({0.5f, -1, 0});
  EXPECT_EQ(holder->transform()->parent(), content->transform());
  EXPECT_EQ(holder->transform()->position(), Vector3(0.5f, -1, 0));
  Ref<ParticleSystemController> self = holder;
  // The tick is needed because the check relies on the destruction having been carried out. The
  // holder sits under Content, which sits under the level, so it goes with them and the Ref turns
  // false.
  Destroy(levelObject);
  world.Tick(0.016);
  EXPECT_FALSE(self) << "the holder ends with its level";
}

// Here _transform is left unset, and Init falls back to the transform of the object that carries
// the level.
TEST_F(ParticleHolderLevelTest, LevelWithoutItsOwnTransformFieldTakesItsObject) {
  GameObject* levelObject = GameObject::Create("Menu");
  levelObject->AddComponent<GameMainClass>();
  ParticleSystemController* holder = MakeHolder();
  holder->Init({0, 0, 0});
  EXPECT_EQ(holder->transform()->parent(), levelObject->transform());
}

TEST_F(ParticleHolderLevelTest, WithoutALevelTheHolderStaysWhereItIs) {
  // A precondition: a level left registered by an earlier test would be taken as the parent.
  ASSERT_EQ(GameMainClass::instance, nullptr);
  ParticleSystemController* holder = MakeHolder();
  holder->Init({2, 0, 0});
  EXPECT_EQ(holder->transform()->parent(), nullptr);
  EXPECT_EQ(holder->transform()->position(), Vector3(2, 0, 0));
}

}  // namespace
