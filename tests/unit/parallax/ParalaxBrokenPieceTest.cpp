// Pieces that cannot fill a view (a missing picture measures nothing): the chain refuses them instead of
// calling itself for ever, and keeps going with the templates that do have a length.
#include <string>
#include <vector>

#include "ParallaxFixture.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using parallax::ParalaxItem;
using parallax::ParalaxLayer;

namespace parallax_test {
namespace {

// A piece whose measurer has nothing to measure, as a road piece whose picture failed to load.
TemplateRef EmptyPiece(const std::string& path) {
  RegisterRenderComponents();
  return TemplateLibrary::LoadFromText(
      path, R"({"name": "Road", "components": [
        {"type": "SpriteRenderer"},
        {"type": "objectSizeGetter", "list_spritesRender": [{"ref": ""}]},
        {"type": "ParalaxItem", "script_objectSizeGetter": {"ref": ""}}]})");
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos;
  return n;
}

struct Case {
  const char* name;
  ParalaxLayer::DIRECTION_MODE direction;
  const char* missing;  // the word the error uses for the missing length
};
const Case kCases[] = {{"horizontal", ParalaxLayer::DIRECTION_MODE::horisontal, "without width"},
                       {"vertical", ParalaxLayer::DIRECTION_MODE::vertical, "without height"}};

TEST_F(ParallaxFixture, APieceWithoutLengthIsRefusedOnceAndTheLayerStaysEmpty) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    ParalaxLayer* layer = MakeLayer("Road", {EmptyPiece(std::string("Broken/Road_") + c.name)});
    layer->directionMode = c.direction;
    layer->Init();  // used to recurse until the stack overflowed
    EXPECT_TRUE(Live(layer).empty());
    EXPECT_EQ(CountContaining(errors, std::string("'Broken/Road_") + c.name + "'"), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(CountContaining(errors, c.missing), 1);
    layer->GenerateItem();
    layer->SetSpeed(-2.0f);
    Frames(30);
    EXPECT_TRUE(Live(layer).empty());
    EXPECT_EQ(CountContaining(errors, std::string("'Broken/Road_") + c.name + "'"), 1) << "logged once, not per try";
  }
}

TEST_F(ParallaxFixture, AChainSkipsItsTemplateWithoutLengthAndIsMadeOfTheOthers) {
  ParalaxLayer* layer = MakeLayer("Road", {EmptyPiece("Broken/Road"), Piece(1.0f, 0.5f)});
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  layer->Init();
  const std::vector<ParalaxItem*> live = Live(layer);
  // A view 3.56 wide from its left edge with pieces 1 wide: four shown (the fourth across the right border),
  // the fifth waiting just outside it.
  ASSERT_EQ(live.size(), 5u);
  for (const ParalaxItem* item : live) EXPECT_EQ(item->ObjectPrefabId(), 1);
  EXPECT_EQ(CountContaining(errors, "'Broken/Road'"), 1);
  // The chain goes on as the road moves.
  layer->SetSpeed(-3.0f);
  Frames(120);
  EXPECT_GE(Live(layer).size(), 4u);
  EXPECT_EQ(CountContaining(errors, "'Broken/Road'"), 1);
}

TEST_F(ParallaxFixture, AChainOfHairThinPiecesStopsAtItsLimitInsteadOfOverflowing) {
  // 0.001 wide: filling the 3.56-unit view would take 3556 pieces made inside each other's show.
  ParalaxLayer* layer = MakeLayer("Grass", {Piece(0.001f, 0.5f)});
  layer->Init();
  EXPECT_EQ(static_cast<int>(Live(layer).size()), ParalaxLayer::kMaxChain);
  EXPECT_EQ(CountContaining(errors, "without filling the view"), 1) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace parallax_test
