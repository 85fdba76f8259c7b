// A world with a main camera of half-height 1 at a chosen screen size, and helpers that make scenery pieces
// whose bounds come from a box (no pictures needed).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "parallax/ParalaxController.h"
#include "parallax/ParalaxLayer.h"

namespace parallax_test {

struct ParallaxFixture : ::testing::Test {
  engine::World world;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  engine::Log::Sink previousSink;
  engine::GameObject* camera = nullptr;
  int templateCount = 0;

  void SetUp() override;
  void TearDown() override;
  void SetScreen(int width, int height);
  // A piece w x h whose pivot sits at (pivotX, pivotY) within its box (0..1 each, 0.5 = centre).
  engine::TemplateRef Piece(float w, float h, const std::string& itemFields = "", float pivotX = 0.5f,
                            float pivotY = 0.5f, bool withCollider = false);
  parallax::ParalaxLayer* MakeLayer(const std::string& name, std::vector<engine::TemplateRef> templates,
                                    engine::Vector3 position = {0, 0, 0});
  parallax::ParalaxController* MakeController(std::vector<parallax::ParalaxLayer*> layers);
  void Frames(int count, float dt = 1.0f / 60.0f);
  static std::vector<parallax::ParalaxItem*> Live(parallax::ParalaxLayer* layer);
};

}  // namespace parallax_test
