// Making pieces: the generation limit and its completion notice, overlap checks with their watchdog, pieces
// that never overlap, the timed and fixed-distance modes, and bad templates.
#include <algorithm>
#include <string>
#include <vector>

#include "ParallaxFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;
using parallax::ParalaxController;
using parallax::ParalaxControllerColliderIntersect;
using parallax::ParalaxItem;
using parallax::ParalaxLayer;

namespace parallax_test {
namespace {

// The view is 2 units high, and at 1920 by 1080 that makes it about 3.556 wide, with its borders
// at x = -1.778 and 1.778.
const float kWideW = 2.0f * 1920 / 1080;  // the fixture's view width

TEST_F(ParallaxFixture, GenerationLimitStopsTheChainAndReportsCompletionOnceWhenTheLastPieceLeaves) {
  ParalaxLayer* layer = MakeLayer("Cars", {Piece(0.5f, 0.5f)});
  // Must be set before Init, which already builds the chain. Three pieces cover 3 * 0.5 = 1.5 of
  // the 3.556 units, so the chain is still short of the far border when the limit stops it.
  layer->maxObjectGenerationCount = 3;
  auto* controller = MakeController({layer});
  controller->Init();
  ASSERT_EQ(Live(layer).size(), 3u) << "the chain would go on, the limit ends it";
  EXPECT_FALSE(layer->IsActiveGeneration());
  layer->GenerateItem();
  EXPECT_EQ(layer->ObjectGenerationCount(), 3) << "a fourth generation does nothing";
  EXPECT_EQ(Live(layer).size(), 3u);
  int complete = 0;
  // Attached after the limit has been reached, and still called: completion is reported when the
  // last piece has left, not when the last one is made.
  layer->OnParalaxLayerGenerationComplete = [&complete](ParalaxLayer*) { ++complete; };
  controller->OnSetSpeedUpdate(-4.0f);
  Frames(120);
  EXPECT_TRUE(Live(layer).empty());
  EXPECT_EQ(complete, 1);
}

// Counts the overlap questions; like the base controller it answers "overlapping" every time.
class CountingController : public ParalaxController {
 public:
  int checks = 0;
  bool IsIntersect(PolygonCollider2D* a, PolygonCollider2D* b) override {
    ++checks;
    return ParalaxController::IsIntersect(a, b);
  }
};

// One rock with a collider is live, so the base controller turns down each tree that asks to be
// checked. Trees are in timed mode to keep Init from making a chain of them, which leaves the
// single GenerateItem call below as the one attempt being measured.
TEST_F(ParallaxFixture, BaseControllerRejectsACheckedCandidateWhileAnyColliderPieceIsLiveThenTheWatchdogGivesUp) {
  ParalaxLayer* rocks = MakeLayer("Rocks", {Piece(0.5f, 0.5f, "", 0.5f, 0.5f, true)});
  ParalaxLayer* trees =
      MakeLayer("Trees", {Piece(0.5f, 0.5f, R"("isCheckToIntersect": true)", 0.5f, 0.5f, true)});
  trees->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::time;
  rocks->maxObjectGenerationCount = 1;
  auto* controller = GameObject::Create("Paralax")->AddComponent<CountingController>();
  controller->list_ParalaxLayer = {rocks, trees};
  controller->Init();
  ASSERT_EQ(Live(rocks).size(), 1u);
  // Clears what the setup may have logged, so the count below covers the one GenerateItem call.
  warnings.clear();
  trees->GenerateItem();
  EXPECT_TRUE(Live(trees).empty());
  // One other collider piece is live, so a candidate costs one question. The first try and
  // maxWachdogCount repeats add up to one more than the limit: a limit of 5 would give 6
  // questions.
  EXPECT_EQ(controller->checks, trees->maxWachdogCount + 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("wachdog Error"), std::string::npos);
  // The rejected piece went back to the pool: nothing new is left lying in the layer.
  for (int i = 0; i < trees->transform()->childCount(); ++i) {
    EXPECT_FALSE(trees->transform()->GetChild(i)->gameObject()->activeSelf());
  }
}

// The counterpart of the test above: with no other collider piece live there is nothing to be held
// against the candidate, and it is not compared with itself.
TEST_F(ParallaxFixture, WithoutAnyColliderPieceLiveTheCheckedCandidateIsAccepted) {
  ParalaxLayer* trees =
      MakeLayer("Trees", {Piece(0.5f, 0.5f, R"("isCheckToIntersect": true)", 0.5f, 0.5f, true)});
  trees->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::time;
  auto* controller = MakeController({trees});
  controller->Init();
  trees->GenerateItem();
  EXPECT_EQ(Live(trees).size(), 1u);
}

TEST_F(ParallaxFixture, CheckedPiecesNeverOverlapEvenWhenTheirGapsWouldPushThemTogether) {
  // Gaps of -0.6..0.2 would put many pieces on top of each other; the outline check holds them back.
  ParalaxLayer* props = MakeLayer("Props", {Piece(0.4f, 0.6f, R"("isCheckToIntersect": true)", 0.5f, 0.04f, true),
                                            Piece(0.9f, 0.3f, R"("isCheckToIntersect": true)", 0.5f, 0.04f, true),
                                            Piece(0.6f, 0.7f, R"("isCheckToIntersect": true)", 0.5f, 0.04f, true)},
                                  {0, -0.3f, 7});
  props->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::distance_fixed;
  props->itemsOffsetX = {-0.6f, 0.2f};
  props->itemsOffsetY = {-0.05f, 0.05f};
  props->watchdowIntersectAction = ParalaxLayer::WATCHDOG_INTERSECT_ACTION::remove_prefab;
  // This controller compares the real outlines, where the base one would turn down every checked
  // piece as soon as another was live.
  auto* controller = GameObject::Create("Paralax")->AddComponent<ParalaxControllerColliderIntersect>();
  controller->list_ParalaxLayer = {props};
  controller->Init();
  controller->OnSetSpeedUpdate(-1.5f);
  int most = 0;
  // Checks after each frame rather than at the end, since an overlap could come and go as pieces
  // enter and leave.
  for (int frame = 0; frame < 1500; ++frame) {
    Frames(1);
    std::vector<ParalaxItem*> live = Live(props);
    most = std::max(most, static_cast<int>(live.size()));
    for (size_t i = 0; i < live.size(); ++i) {
      // Starting at i + 1 visits each pair once and keeps a piece from being compared with itself.
      for (size_t j = i + 1; j < live.size(); ++j) {
        const Rect a = live[i]->WorldBounds(), b = live[j]->WorldBounds();
        // Touching is not overlapping: a piece may have come in edge to edge with its neighbour (to rounding).
        const float e = 1e-5f;
        // Two boxes are apart when one ends before the other begins on at least one axis. Pieces
        // spanning x 0 to 0.4 and 0.3 to 1.2 share some x, so they pass just when their y ranges
        // are separate.
        const bool apart = a.xMax() <= b.xMin() + e || b.xMax() <= a.xMin() + e || a.yMax() <= b.yMin() + e ||
                           b.yMax() <= a.yMin() + e;
        ASSERT_TRUE(apart) << "frame " << frame << ": pieces " << live[i]->ItemGenerationNum() << " and "
                           << live[j]->ItemGenerationNum() << " overlap: [" << a.xMin() << ", " << a.xMax() << "] x [" << a.yMin()
                           << ", " << a.yMax() << "] and [" << b.xMin() << ", " << b.xMax() << "] x [" << b.yMin()
                           << ", " << b.yMax() << "]";
      }
    }
  }
  // Without this and the next check an empty layer, or one with a single piece, would pass the
  // loop above with no pair ever compared.
  EXPECT_GT(props->ObjectGenerationCount(), 15) << "pieces kept coming";
  EXPECT_GE(most, 3) << "several pieces at a time";
}

TEST_F(ParallaxFixture, TimedPiecesStartJustOutsideTheEntryBorderWhateverTheirPivot) {
  // Pivot at the right quarter: placing the pivot (rather than the box) outside would leave half the piece in view.
  ParalaxLayer* clouds = MakeLayer("Clouds", {Piece(1.0f, 0.4f, "", 0.75f, 0.5f)}, {0, 0.6f, 9});
  clouds->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::time;
  // Equal ends take the chance out of the delay: it is half a second, or 30 frames at 60 a second.
  clouds->itemsGenerayionTime = {0.5f, 0.5f};
  auto* controller = MakeController({clouds});
  controller->Init();
  EXPECT_TRUE(Live(clouds).empty()) << "nothing before a speed is set";
  // The timer needs a speed that is not zero, but this one moves a piece by less than 0.001 in the
  // frames before its edge is measured. Being negative, it drives pieces left, so they enter at
  // the right border.
  controller->OnSetSpeedUpdate(-0.001f);
  Frames(29, 1.0f / 60);
  EXPECT_TRUE(Live(clouds).empty());
  // Frames 30 and 31 carry the clock from 0.483 to 0.517 seconds, which leaves room for rounding
  // around the half second.
  Frames(2, 1.0f / 60);
  ASSERT_EQ(Live(clouds).size(), 1u) << "one piece after half a second";
  EXPECT_NEAR(Live(clouds)[0]->WorldBounds().xMin(), kWideW / 2, 1e-3f);
  Frames(30, 1.0f / 60);
  EXPECT_EQ(Live(clouds).size(), 2u) << "and another half a second later";
  controller->OnSetSpeedUpdate(0);
  // Two more seconds would bring about four more pieces if the timer were still running.
  Frames(120, 1.0f / 60);
  EXPECT_EQ(Live(clouds).size(), 2u) << "a zero speed stops the timer";
}

TEST_F(ParallaxFixture, FixedDistanceModeMakesAPieceEachTimeTheLayerHasTravelledItsWidthAndGap) {
  ParalaxLayer* layer = MakeLayer("Posts", {Piece(0.5f, 0.5f)});
  layer->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::distance_fixed;
  // A range with equal ends fixes the gap, so the distances below can be worked out exactly.
  layer->itemsOffsetX = {0.5f, 0.5f};
  auto* controller = MakeController({layer});
  controller->Init();
  // First piece after half a view plus a fifth of a gap, then one every width + gap = 1.0.
  EXPECT_NEAR(layer->NextGenerationFixedDistance(), kWideW / 2 + 0.1f, 1e-5f);
  controller->OnSetSpeedUpdate(-1.0f);
  Frames(300, 0.01f);  // 3 units travelled
  const float travelled = layer->TotalDistance();
  EXPECT_NEAR(travelled, 3.0f, 1e-3f);
  // The first piece comes at 1.778 + 0.1 = 1.878 units and the next at 2.878. After 3 units that
  // is 1 + (int)1.122 = 2 pieces.
  const int expected = 1 + static_cast<int>((travelled - (kWideW / 2 + 0.1f)) / 1.0f);
  EXPECT_EQ(layer->ObjectGenerationCount(), expected);
  std::vector<ParalaxItem*> live = Live(layer);
  for (size_t i = 1; i < live.size(); ++i) {
    // A piece is made on the first frame at or past its distance, so it can come up to one frame's
    // travel late, 0.01 units here. The tolerance is just above that.
    EXPECT_NEAR(live[i]->WorldBounds().xMin() - live[i - 1]->WorldBounds().xMax(), 0.5f, 0.011f)
        << "pieces a gap apart (to a frame's travel)";
  }
}

TEST_F(ParallaxFixture, StoppingGenerationDropsPiecesNotYetInViewForGood) {
  ParalaxLayer* layer = MakeLayer("Hills", {Piece(1.0f, 1.0f)});
  layer->Init();
  std::vector<ParalaxItem*> live = Live(layer);
  // The chain ends with a piece waiting outside the border, and that is the one that stopping must
  // drop.
  ASSERT_FALSE(live.back()->IsShow());
  ParalaxItem* waiting = live.back();
  layer->SetIsActiveGeneration(false);
  EXPECT_EQ(Live(layer).size(), live.size() - 1);
  EXPECT_TRUE(waiting->gameObject()->IsDestroying()) << "not pooled, destroyed";
  layer->SetIsActiveGeneration(true);
  // The dropped piece is not made again by this call, so the layer stays one piece shorter.
  EXPECT_EQ(Live(layer).size(), live.size() - 1) << "setting it again only sets the flag";
}

TEST_F(ParallaxFixture, RemoveAllItemsGivesPiecesBackExceptThoseThatNeverLeave) {
  ParalaxLayer* layer = MakeLayer("Hills", {Piece(1.0f, 1.0f), Piece(1.0f, 1.0f, R"("isCheckToDestroy": false)")});
  layer->Init();
  std::vector<ParalaxItem*> live = Live(layer);
  ASSERT_GE(live.size(), 3u);
  // Both kinds leave the layer's live list. They differ in what happens to the object, which is
  // why the pieces were noted beforehand.
  layer->RemoveAllItems();
  EXPECT_TRUE(Live(layer).empty());
  for (ParalaxItem* item : live) {
    SCOPED_TRACE(item->ObjectPrefabId());
    EXPECT_EQ(item->gameObject()->activeSelf(), !item->isCheckToDestroy)
        << "pooled pieces are put away; kept pieces stay where they are";
  }
}

TEST_F(ParallaxFixture, ATemplateWithoutAPieceComponentIsReportedAndSkipped) {
  // The template loads properly and has a component, just not the one that makes it a piece, so
  // the error must come from the layer's own check.
  TemplateRef plain = TemplateLibrary::LoadFromText(
      "ParallaxTest/Plain", R"({"name": "Plain", "components": [{"type": "ObjectPoolItemList"}]})");
  ParalaxLayer* layer = MakeLayer("Broken", {plain});
  layer->Init();
  EXPECT_TRUE(Live(layer).empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("has no ParalaxItem"), std::string::npos) << errors.back();
}

TEST_F(ParallaxFixture, VerticalForwardChainFillsTheViewFromBottomToTopAdjoining) {
  // Pivot low in each piece (D = 0.1, U = 0.4), so pivot-on-edge mistakes would show.
  ParalaxLayer* layer = MakeLayer("Rain", {Piece(0.5f, 0.5f, "", 0.5f, 0.2f)});
  layer->directionMode = ParalaxLayer::DIRECTION_MODE::vertical;
  layer->firstIemGenerationPosition = ParalaxLayer::ITEM_START_POSITION::start;
  layer->Init();
  std::vector<ParalaxItem*> live = Live(layer);
  ASSERT_EQ(live.size(), 5u);  // 2 units of view, half-unit pieces: four inside, the fifth on the border
  // The bottom edge of the first piece, not its pivot, sits on the view's lower border. From there
  // the pieces begin at -1, -0.5, 0, 0.5 and 1, the last one starting where the view ends.
  EXPECT_NEAR(live[0]->WorldBounds().yMin(), -1.0f, 1e-5f);
  for (size_t i = 1; i < live.size(); ++i) {
    EXPECT_NEAR(live[i]->WorldBounds().yMin(), live[i - 1]->WorldBounds().yMax(), 1e-5f);
  }
}

}  // namespace
}  // namespace parallax_test
