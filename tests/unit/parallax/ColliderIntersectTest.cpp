// Outline overlap between colliders in world units (position, scale and rotation of their objects), and
// point tests.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "parallax/ColliderIntersect.h"

using namespace engine;
using parallax::ColliderIntersect;

namespace {

// How a test shape lies in the world. The angle matters to the expected results: a unit square
// turned by 45 degrees becomes a diamond reaching 0.707 from its centre instead of 0.5.
struct Placed {
  Vector3 position;
  float angle;  // degrees about z
  Vector3 scale;
};

struct OverlapCase {
  const char* name;
  Placed a, b;
  bool overlap;
};

// Unit squares (polygon and box alike) centred on their objects.
const OverlapCase kOverlapCases[] = {
    {"apart", {{0, 0, 0}, 0, {1, 1, 1}}, {{1.5f, 0, 0}, 0, {1, 1, 1}}, false},
    {"corner_inside", {{0, 0, 0}, 0, {1, 1, 1}}, {{0.9f, 0.9f, 0}, 0, {1, 1, 1}}, true},
    {"one_inside_the_other", {{0, 0, 0}, 0, {3, 3, 1}}, {{0.2f, 0.1f, 0}, 0, {1, 1, 1}}, true},
    {"scaled_reaches", {{0, 0, 0}, 0, {2.2f, 1, 1}}, {{1.5f, 0, 0}, 0, {1, 1, 1}}, true},
    // A diamond whose bounding box meets the square's corner region but whose outline does not.
    {"rotated_misses", {{0, 0, 0}, 0, {1, 1, 1}}, {{1.15f, 1.15f, 0}, 45, {1, 1, 1}}, false},
    {"rotated_touches", {{0, 0, 0}, 0, {1, 1, 1}}, {{1.1f, 0, 0}, 45, {1, 1, 1}}, true},
    // Two thin bars crossing like a plus: no corner lies inside the other, only the edges cross.
    {"crossing_bars", {{0, 0, 0}, 0, {3, 0.2f, 1}}, {{0, 0, 0}, 0, {0.2f, 3, 1}}, true},
};

struct ColliderIntersectTest : ::testing::Test {
  World world;
  // The object is fully placed before the collider is added, so the collider starts with its final
  // position, rotation and scale.
  template <class C>
  C* Make(const Placed& p) {
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetPosition(p.position);
    go->transform()->SetEulerAngles({0, 0, p.angle});
    go->transform()->SetLocalScale(p.scale);
    return go->AddComponent<C>();
  }
};

TEST_F(ColliderIntersectTest, PolygonOutlinesOverlapAsPlaced) {
  for (const OverlapCase& c : kOverlapCases) {
    SCOPED_TRACE(c.name);
    auto* a = Make<PolygonCollider2D>(c.a);
    auto* b = Make<PolygonCollider2D>(c.b);
    EXPECT_EQ(ColliderIntersect::ColliderInterset(a, b), c.overlap);
    // Swapping the arguments matters most when one shape contains the other, as the inner one is
    // then given first and no edges cross.
    EXPECT_EQ(ColliderIntersect::ColliderInterset(b, a), c.overlap) << "either way round";
  }
}

TEST_F(ColliderIntersectTest, BoxOutlinesOverlapAsPlaced) {
  for (const OverlapCase& c : kOverlapCases) {
    SCOPED_TRACE(c.name);
    auto* a = Make<BoxCollider2D>(c.a);
    auto* b = Make<BoxCollider2D>(c.b);
    a->size = {1, 1};
    b->size = {1, 1};
    EXPECT_EQ(ColliderIntersect::ColliderInterset(a, b), c.overlap);
  }
}

// The box at x = 2 with offset 0.5 spans x from 2 to 3. The point at 1.9 would be inside without
// the offset, when the span would be 1.5 to 2.5.
TEST_F(ColliderIntersectTest, PointTestsUseTheBoxBoundsOrThePolygonOutline) {
  auto* box = Make<BoxCollider2D>({{2, 0, 0}, 0, {1, 1, 1}});
  box->size = {1, 1};
  box->offset = {0.5f, 0};
  EXPECT_TRUE(ColliderIntersect::ColliderInterset(box, Vector2(2.9f, 0.4f)));
  EXPECT_FALSE(ColliderIntersect::ColliderInterset(box, Vector2(1.9f, 0.0f))) << "the offset moved the box";
  auto* diamond = Make<PolygonCollider2D>({{0, 0, 0}, 45, {1, 1, 1}});
  // Inside the diamond |x| + |y| stays below 0.707. This point is in at 0.65, though above the
  // unturned square's top at 0.5, while (0.45, 0.45) adds up to 0.9 and is out.
  EXPECT_TRUE(ColliderIntersect::ColliderInterset(diamond, Vector2(0.0f, 0.65f)));
  EXPECT_FALSE(ColliderIntersect::ColliderInterset(diamond, Vector2(0.45f, 0.45f))) << "outside the turned square";
  EXPECT_FALSE(ColliderIntersect::ColliderInterset(static_cast<const Collider2D*>(nullptr), Vector2(0, 0)));
}

TEST_F(ColliderIntersectTest, MissingOrDegenerateOutlinesNeverOverlap) {
  auto* a = Make<PolygonCollider2D>({{0, 0, 0}, 0, {1, 1, 1}});
  auto* line = Make<PolygonCollider2D>({{0, 0, 0}, 0, {1, 1, 1}});
  // Two points enclose no area. The line runs straight through the square, so a test of crossing
  // edges alone would report an overlap.
  line->points = {{-1, 0}, {1, 0}};
  EXPECT_FALSE(ColliderIntersect::ColliderInterset(a, line));
  EXPECT_FALSE(ColliderIntersect::ColliderInterset(a, static_cast<const PolygonCollider2D*>(nullptr)));
}

}  // namespace
