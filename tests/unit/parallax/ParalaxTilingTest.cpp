// Endless tiling: a chained layer covers the whole view at every frame, neighbouring tiles meet without a gap,
// and tiles that leave the view go back to the pool and come in again.
#include <algorithm>
#include <string>

#include "ParallaxFixture.h"

using namespace engine;
using parallax::ParalaxItem;
using parallax::ParalaxLayer;

namespace parallax_test {
namespace {

struct TilingCase {
  const char* name;
  int width, height;  // screen pixels
  float tileWidth;
  float speed;        // the controller's speed (forward layers travel towards -x)
  float speedKoef;
  bool sticky;
};

const TilingCase kTilingCases[] = {
    {"wide_slow", 1920, 1080, 4.0f, -0.9f, 0.45f, true},
    {"wide_fast", 1920, 1080, 4.0f, -6.0f, 1.0f, true},
    {"tall_slow", 1080, 1920, 4.0f, -0.9f, 0.5f, true},
    {"tall_fast", 1080, 1920, 4.0f, -8.0f, 1.3f, true},
    {"wide_narrow_tiles", 1920, 1080, 0.7f, -3.0f, 1.0f, false},
    {"tablet_fast", 2048, 1536, 1.5f, -12.0f, 1.0f, true},
};

class TilingTest : public ParallaxFixture, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(TilingTest, TilesCoverTheViewWithoutGapsOverManyFrames) {
  const TilingCase& c = GetParam();
  SetScreen(c.width, c.height);
  const float W = 2.0f * c.width / c.height;
  ParalaxLayer* layer =
      MakeLayer("Road", {Piece(c.tileWidth, 0.65f, c.sticky ? R"("isStickyItem": true)" : "")}, {0, -0.675f, 6});
  layer->speedKoef = c.speedKoef;
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  auto* controller = MakeController({layer});
  controller->Init();
  controller->OnSetSpeedUpdate(c.speed);
  const float expectedGap = c.sticky ? -ParalaxItem::kStickyOverlap : 0.0f;

  for (int frame = 0; frame < 2400; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    std::vector<ParalaxItem*> live = Live(layer);
    ASSERT_FALSE(live.empty());
    std::sort(live.begin(), live.end(),
              [](ParalaxItem* a, ParalaxItem* b) { return a->transform()->position().x < b->transform()->position().x; });
    EXPECT_LE(live.front()->WorldBounds().xMin(), -W / 2 + 1e-4f) << "the left border of the view is covered";
    EXPECT_GE(live.back()->WorldBounds().xMax(), W / 2 - 1e-4f) << "the right border of the view is covered";
    for (size_t i = 1; i < live.size(); ++i) {
      const float gap = live[i]->WorldBounds().xMin() - live[i - 1]->WorldBounds().xMax();
      ASSERT_NEAR(gap, expectedGap, 2e-4f) << "tiles " << i - 1 << " and " << i;
    }
    EXPECT_FLOAT_EQ(live.front()->transform()->position().y, -0.675f) << "tiles stay on the layer's line";
    Frames(1);
  }
  // Far more tiles have passed than the pool ever made: retired tiles were handed out again.
  const int made = static_cast<int>(layer->transform()->childCount());
  EXPECT_GT(layer->ObjectGenerationCount(), made);
}

INSTANTIATE_TEST_SUITE_P(Layers, TilingTest, ::testing::ValuesIn(kTilingCases),
                         [](const ::testing::TestParamInfo<TilingCase>& info) { return std::string(info.param.name); });

TEST_F(ParallaxFixture, ChainFillsTheViewFromItsLeftEdgeDuringInit) {
  // Three-unit view (aspect 1.5), one-unit tiles: four touching tiles, the last reaching just past the border.
  SetScreen(1500, 1000);
  ParalaxLayer* layer = MakeLayer("Hills", {Piece(1.0f, 1.0f)});
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  layer->Init();
  const std::vector<ParalaxItem*> live = Live(layer);
  ASSERT_EQ(live.size(), 4u);
  const float expectedLeft[] = {-1.5f, -0.5f, 0.5f, 1.5f};
  for (size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(live[i]->WorldBounds().xMin(), expectedLeft[i], 1e-5f);
    EXPECT_EQ(live[i]->ItemGenerationNum(), static_cast<int>(i));
  }
  EXPECT_TRUE(live[2]->IsShow());
  EXPECT_FALSE(live[3]->IsShow()) << "its left edge lies on the border, not inside it";
}

TEST_F(ParallaxFixture, StickyTilesOverlapByAHairAndIgnoreTheGapRange) {
  ParalaxLayer* layer = MakeLayer("Road", {Piece(1.0f, 1.0f, R"("isStickyItem": true)")});
  layer->itemsOffsetX = {0.3f, 0.6f};
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  layer->Init();
  const std::vector<ParalaxItem*> live = Live(layer);
  ASSERT_GE(live.size(), 3u);
  for (size_t i = 1; i < live.size(); ++i) {
    EXPECT_NEAR(live[i]->WorldBounds().xMin() - live[i - 1]->WorldBounds().xMax(), -0.0025f, 1e-5f);
  }
}

TEST_F(ParallaxFixture, ReverseChainGrowsLeftAndAdjoinsPiecesWithOffCentrePivots) {
  // Pivot at the left quarter of each piece: L = 0.5, R = 1.5. Adjoining to the left means the new piece's
  // right edge meets the last one's left edge.
  ParalaxLayer* layer = MakeLayer("Clouds", {Piece(2.0f, 0.5f, "", 0.25f, 0.5f)});
  layer->itemMoveDirection = ParalaxLayer::ITEM_MOVE_DIRECTION_MODE::reverse;
  layer->startGeneraionKoef = 1;
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::end;
  layer->Init();
  const std::vector<ParalaxItem*> live = Live(layer);
  ASSERT_GE(live.size(), 2u);
  const float W = 2.0f * 1920 / 1080;
  EXPECT_NEAR(live[0]->WorldBounds().xMax(), W / 2, 1e-5f) << "the first piece ends at the right border";
  for (size_t i = 1; i < live.size(); ++i) {
    EXPECT_NEAR(live[i]->WorldBounds().xMax(), live[i - 1]->WorldBounds().xMin(), 1e-5f);
  }
  EXPECT_LT(live.back()->WorldBounds().xMin(), -W / 2 + 1e-5f) << "the chain reaches past the left border";
}

TEST_F(ParallaxFixture, RetiredTilesGoBackToThePoolAndAreHandedOutAgain) {
  ParalaxLayer* layer = MakeLayer("Near", {Piece(1.0f, 0.5f)});
  layer->startGenerationPoolCount = 2;
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  auto* controller = MakeController({layer});
  controller->Init();
  std::vector<ParalaxItem*> seen;
  for (ParalaxItem* item : Live(layer)) seen.push_back(item);
  const int childrenAfterInit = layer->transform()->childCount();
  controller->OnSetSpeedUpdate(-3.0f);
  int hidden = 0;
  layer->OnParalaxLayerGenerationLayerDestroy = [&hidden](ParalaxLayer*) { ++hidden; };
  Frames(600);
  EXPECT_GT(hidden, 20) << "tiles kept leaving the view";
  EXPECT_LE(layer->transform()->childCount(), childrenAfterInit + 2) << "the pool grew by at most a tile or two";
  for (ParalaxItem* item : Live(layer)) {
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_GE(item->WorldBounds().xMax(), -2.0f * 1920 / 1080 / 2) << "nothing that has left the view is listed";
  }
  // Every piece that ever came in is one of the objects the layer owns from its pool.
  for (ParalaxItem* item : seen) EXPECT_EQ(item->ObjectPool(), layer);
}

}  // namespace
}  // namespace parallax_test
