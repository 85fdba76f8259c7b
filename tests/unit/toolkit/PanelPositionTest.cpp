// A row of objects laid out between two borders: the stretched gap and its limits, each alignment, and a
// single object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/PanelPosition.h"

using namespace toolkittest;
using toolkit::PanelPosition;
using Align = PanelPosition::ALIGMENT_TYPE;

namespace {

constexpr float kTol = 1e-4f;

struct PanelPositionTest : ::testing::Test {
  engine::World world;
  ~PanelPositionTest() override { world.DestroyAll(); }

  // Objects of the given widths, all with centred pivots unless a pivot is given.
  PanelPosition* Row(std::vector<float> widths, float pivotX = 0.5f) {
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<PanelPosition>();
    panel->sizeType = PanelPosition::SIZE_TYPE::Fixed;
    panel->fixedSize = 4;
    panel->distanceBetween_Min = 0.1f;
    panel->distanceBetween_Max = 1.0f;
    for (float w : widths) panel->list_OSG.push_back(MeasuredObject("Item", {0, 0.5f, 1}, {w, 0.2f}, {pivotX, 0.5f}));
    return panel;
  }
  static float X(PanelPosition* p, size_t i) { return p->list_OSG[i]->transform()->position().x; }
};

TEST_F(PanelPositionTest, GapStretchesToFillTheBordersForEachAlignment) {
  // Borders -2 .. 2, three objects 1, 0.5, 0.5 wide: 2 units free, a gap of 1.
  struct Case {
    const char* name;
    Align align;
    float x0, x1, x2;
  };
  const Case cases[] = {
      {"left", Align::left, -1.5f, 0.25f, 1.75f},
      {"width", Align::width, -1.5f, 0.25f, 1.75f},
      {"center", Align::center, -1.5f, 0.25f, 1.75f},
      {"right", Align::right, -1.5f, 0.25f, 1.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelPosition* p = Row({1, 0.5f, 0.5f});
    p->aligmentType = c.align;
    p->Init();
    EXPECT_NEAR(p->objectsLength, 2, kTol);
    EXPECT_NEAR(p->distanceBetween, 1, kTol);
    EXPECT_NEAR(X(p, 0), c.x0, kTol);
    EXPECT_NEAR(X(p, 1), c.x1, kTol);
    EXPECT_NEAR(X(p, 2), c.x2, kTol);
    EXPECT_FLOAT_EQ(p->list_OSG[0]->transform()->position().y, 0.5f) << "only x is set";
  }
}

TEST_F(PanelPositionTest, NarrowRowUsesTheSmallestGapAndOverflowsItsBorders) {
  PanelPosition* p = Row({1.5f, 1.5f, 1.5f});  // 4.5 wide between borders 4 apart
  p->aligmentType = Align::left;
  p->Init();
  EXPECT_NEAR(p->distanceBetween, 0.1f, kTol);
  EXPECT_NEAR(X(p, 2), -2 + 0.75f + 2 * (1.5f + 0.1f), kTol);  // its right edge at 2.7, beyond 2
}

TEST_F(PanelPositionTest, WideRowKeepsTheLargestGapAndFixedGapIgnoresTheBorders) {
  PanelPosition* p = Row({0.2f, 0.2f});
  p->aligmentType = Align::center;
  p->Init();
  EXPECT_NEAR(p->distanceBetween, 1.0f, kTol);
  EXPECT_NEAR(X(p, 0), -0.6f, kTol);
  EXPECT_NEAR(X(p, 1), 0.6f, kTol);

  PanelPosition* fixed = Row({1, 0.5f, 0.5f});
  fixed->isUseAutoScale = false;
  fixed->distanceBetween_Max = 0.3f;
  fixed->aligmentType = Align::left;
  fixed->Init();
  EXPECT_NEAR(fixed->distanceBetween, 0.3f, kTol);
  EXPECT_NEAR(X(fixed, 1), -2 + 1 + 0.3f + 0.25f, kTol);
}

TEST_F(PanelPositionTest, SingleObjectTakesTheLargestGapWhenThereIsRoomAndTheSmallestOtherwise) {
  struct Case {
    const char* name;
    float width;
    float gap;
  };
  // Borders 4 apart: 0.5 leaves room (+inf before the clamp), 4 leaves none (NaN), 5 overflows (-inf).
  const Case cases[] = {{"room", 0.5f, 1.0f}, {"exact", 4.0f, 0.1f}, {"overflow", 5.0f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelPosition* p = Row({c.width}, 0.25f);  // pivot a quarter in: c = -w / 4
    p->aligmentType = Align::center;
    p->Init();
    EXPECT_NEAR(p->distanceBetween, c.gap, kTol);
    EXPECT_NEAR(X(p, 0), -c.width / 2 - c.width / 4 + c.width / 2, kTol);
  }
}

TEST_F(PanelPositionTest, PivotOffsetCarriesAlongTheRow) {
  // Pivots a quarter in from the left (c = -w/4) and a gap fixed at 0.5.
  PanelPosition* p = Row({1, 1}, 0.25f);
  p->isUseAutoScale = false;
  p->distanceBetween_Max = 0.5f;
  p->aligmentType = Align::left;
  p->Init();
  EXPECT_NEAR(X(p, 0), -2 - 0.25f + 0.5f, kTol);              // -1.75: the box spans -2 .. -1
  EXPECT_NEAR(X(p, 1), -1.75f + 0.5f + 0.5f - 0.25f + 0.5f, kTol);  // the first c is carried: -0.5
}

}  // namespace
