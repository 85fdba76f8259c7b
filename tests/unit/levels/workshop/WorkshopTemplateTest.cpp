// The shipped workshop template loads without a complaint, and what it wires is what the level reads: both
// actions with their rooms, the tools with their kinds and tips, every choice of the board on its own board.
#include <gtest/gtest.h>

#include <string>

#include "app/RuntimeSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "levels/workshop/Workshop_Tool_General.h"

namespace {

using levels::workshop::BOARD_TYPE;
using levels::workshop::Workshop_General;
using levels::workshop::Workshop_PopUp_Controller;
using levels::workshop::Workshop_Tool_General;

TEST(WorkshopTemplate, LoadsAndWiresBothActionsTheirToolsAndTheBoard) {
  // Declared before anything is instantiated, because the level's objects live in this world until
  // `DestroyAll` at the end.
  engine::World world;
  // Capturing starts before registration and loading, so the error count below covers both as well
  // as the instantiation.
  engine::LogCapture log;
  app::RegisterRuntime();
  // The macro from the build points at the staged assets, so the template under test is the one
  // laid out with the game's files, not one built by the test.
  app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
  engine::GameObject* root = engine::Instantiate(engine::TemplateLibrary::Load("Levels/Workshop"));
  ASSERT_NE(root, nullptr) << log.text();
  // A root that is not null does not prove a faultless load, so logged errors are counted
  // separately.
  EXPECT_EQ(log.errorCount(), 0) << log.text();

  auto* level = root->GetComponent<Workshop_General>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->curentLevel, shell::LEVEL_TYPE::Workshop);
  ASSERT_TRUE(level->button_Back && level->button_Next);
  // Asserted, since the loop below dereferences both.
  ASSERT_TRUE(level->script_Washing && level->script_Painting);
  for (auto* action : {level->script_Washing.get(), level->script_Painting.get()}) {
    SCOPED_TRACE(action->gameObject()->name());
    ASSERT_NE(action->bgGO, nullptr);
    ASSERT_NE(action->carContainerTransform, nullptr);
    // A place that was the action's own transform would pass the null check above, but shrinking
    // the car's place on a narrow screen would then shrink everything else under the action too.
    EXPECT_NE(action->carContainerTransform, action->transform()) << "the car has a place of its own";
  }

  struct ToolCase {
    // Names from the level's root down, joined by slashes; moving or renaming a tool in the
    // template means changing it here.
    const char* path;
    car::TOOL_TYPE type;
  };
  const ToolCase tools[] = {{"Washing/Tools/Wisp", car::TOOL_TYPE::wisp},
                            {"Washing/Tools/Brush", car::TOOL_TYPE::wash_brush},
                            {"Washing/Tools/Sprayer", car::TOOL_TYPE::sprayer},
                            {"Painting/Tools/PaintBrush", car::TOOL_TYPE::paint_brush}};
  for (const ToolCase& c : tools) {
    SCOPED_TRACE(c.path);
    engine::Transform* t = root->transform()->Find(c.path);
    // A failed assertion here ends the whole test, so the tools after it and the board go
    // unchecked; the trace names the path that failed.
    ASSERT_NE(t, nullptr);
    auto* tool = t->gameObject()->GetComponent<Workshop_Tool_General>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->toolType, c.type);
    ASSERT_NE(tool->usingPoint, nullptr);
    EXPECT_NE(tool->usingPoint, t) << "the tool works through its tip";
    EXPECT_TRUE(tool->script_TouchObject && tool->script_ObjectAnimation && tool->toolParticleSystem);
    EXPECT_FALSE(tool->toolParticleSystem->emissionEnabled) << "a tool at rest emits nothing";
    EXPECT_NE(tool->soundType, toolkit::SOUND_TYPE::NONE);
  }

  engine::Transform* boardT = root->transform()->Find("UI/Board");
  ASSERT_NE(boardT, nullptr);
  auto* board = boardT->gameObject()->GetComponent<Workshop_PopUp_Controller>();
  ASSERT_NE(board, nullptr);
  // The order matters: the fade is tested before its renderer is read through it, and the alpha
  // check below relies on both.
  ASSERT_TRUE(board->script_Fade && board->script_Fade->fadeSpriteRenderer && board->button_Close);
  EXPECT_FLOAT_EQ(board->script_Fade->fadeSpriteRenderer->color.a, 0) << "the dimming starts clear";
  // With an empty list the loop below would pass without checking a single choice.
  ASSERT_FALSE(board->list_Buttons.empty());
  for (const auto& button : board->list_Buttons) {
    ASSERT_TRUE(button);
    // The enum value indexes the name table directly, and the object's name must be the board's
    // name, an underscore and the tool id: toolID 3 on a board named X has to be X_3. A choice
    // wired to the wrong board or tool therefore disagrees with its own name.
    const std::string want = std::string(engine::EnumNames<BOARD_TYPE>::kNames[static_cast<int>(button->boardType)].first) +
                             "_" + std::to_string(button->toolID);
    EXPECT_EQ(button->gameObject()->name(), want);
  }
  // Objects go first, then the cached templates they were made from, so a later load does not
  // reuse this test's cache.
  world.DestroyAll();
  engine::TemplateLibrary::ClearCache();
}

}  // namespace
