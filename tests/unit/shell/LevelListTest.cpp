// The level controller's list of level templates: each level loads when it is first chosen, so one broken level
// template leaves out that level only; a switch to it shows the first level that loads (the menu) instead.
#include <gtest/gtest.h>

#include <string>

#include "LevelTestScene.h"
#include "engine/templates/Template.h"
#include "shell/LevelPrefabController.h"

using namespace engine;
using shell::LEVEL_TYPE;
using shell::LevelPrefabController;

namespace leveltest {
namespace {

constexpr const char* kWorkshopLevel =
    R"({"type": "RecordingLevel", "curentLevel": "Workshop", "prevLevel": "Menu", "nextLevel": "Introduction"})";

struct BrokenLevel {
  const char* name;
  const char* path;  // what the list names for the workshop
  // Puts the broken workshop in place (after the scene has started: the levels load only when chosen).
  void (*Break)();
};

const BrokenLevel kBrokenLevels[] = {
    {"invalid_json", "Test/Workshop", [] { TemplateLibrary::LoadFromText("Test/Workshop", R"({"name": "Workshop", )"); }},
    {"unknown_component", "Test/Workshop",
     [] {
       TemplateLibrary::LoadFromText("Test/Workshop", std::string(R"({"name": "Workshop", "components": [)") +
                                                          kWorkshopLevel + R"(, {"type": "NoSuchComponent"}]})");
     }},
    {"broken_nested_template", "Test/Workshop",
     [] {
       TemplateLibrary::LoadFromText("Test/Scenery", R"({"name": "Scenery", "components": [{"type": "Nope"}]})");
       TemplateLibrary::LoadFromText("Test/Workshop", std::string(R"({"name": "Workshop", "components": [)") +
                                                          kWorkshopLevel +
                                                          R"(], "children": [{"template": "Test/Scenery"}]})");
     }},
    {"missing_file", "Test/NoWorkshopHere", [] {}},
};

class BrokenLevelTest : public LevelSceneTest, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(BrokenLevelTest, ASwitchToTheBrokenLevelShowsTheMenuAndTheOtherLevelsStillRun) {
  const BrokenLevel& c = GetParam();
  c.Break();
  LevelPrefabController::instance->list_GamesMainPrefabs[2] = c.path;

  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  EXPECT_FALSE(log.Contains("does not load")) << "the workshop is not asked for before it is needed\n" << log.text();

  level()->OnLevelComplete();  // on to the workshop, which does not load
  FramesUntilVisible(LEVEL_TYPE::Menu);
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
  EXPECT_TRUE(log.Contains(std::string("level template '") + c.path + "' does not load")) << log.text();

  // The round goes on, and asking for the workshop again reports nothing new.
  log.Clear();
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Menu);
  EXPECT_FALSE(log.Contains("does not load")) << log.text();
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenLevelTest, ::testing::ValuesIn(kBrokenLevels),
                         [](const ::testing::TestParamInfo<BrokenLevel>& info) { return std::string(info.param.name); });

class BrokenFirstLevelTest : public LevelSceneTest {};

TEST_F(BrokenFirstLevelTest, WhenTheMenuDoesNotLoadTheFirstLevelThatLoadsStandsInForIt) {
  // The scene has already asked for the menu on waking; its level is made on the next frame.
  TemplateLibrary::LoadFromText("Test/Menu", R"({"name": "Menu", "components": [{"type": "NoSuchComponent"}]})");
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  EXPECT_TRUE(log.Contains("level template 'Test/Menu' does not load")) << log.text();
  log.Clear();
}

TEST_F(BrokenFirstLevelTest, WithNoLevelLoadingNothingIsMadeAndTheErrorsSayWhy) {
  LevelPrefabController::instance->list_GamesMainPrefabs = {"Test/None1", "Test/None2"};
  Frames(30);
  EXPECT_EQ(level(), nullptr);
  EXPECT_TRUE(log.Contains("'Test/None1' does not load")) << log.text();
  EXPECT_TRUE(log.Contains("'Test/None2' does not load")) << log.text();
  log.Clear();
}

}  // namespace
}  // namespace leveltest
