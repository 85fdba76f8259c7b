/*
 * Checks the polygon functions on outlines given as corner lists, with the last corner joined to
 * the first. Most tests share a convex square and a concave U, wound in opposite directions, so
 * that neither winding nor convexity can be taken for granted. Touching a boundary counts as
 * contact, but an outline without area contains and overlaps nothing. Triangles and hulls are
 * checked by count, area and position, which leaves their order free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/geometry/Polygon2D.h"

using engine::Vector2;
using namespace engine::geometry;
using Outline = std::vector<Vector2>;

namespace {
// 4 x 4, counter-clockwise.
const Outline kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
// A "U" 6 wide and 4 high with a 2 x 2 notch cut from the middle of its top, clockwise. Area 24 - 4 = 20.
const Outline kU = {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 4}, {6, 4}, {6, 0}};
}  // namespace

TEST(PointInPolygon, TableOfPoints) {
  struct Case {
    const char* name;
    const Outline& polygon;
    Vector2 point;
    bool inside;
  };
  // Boundary points count as inside. The notch floor is the edge from (2,2) to (4,2), so (3,2) is
  // in while (3,3), above it, is out.
  const Case cases[] = {
      {"square centre", kSquare, {2, 2}, true},
      {"square left of it", kSquare, {-0.01f, 2}, false},
      {"square above it", kSquare, {2, 4.01f}, false},
      {"square on an edge", kSquare, {4, 1}, true},
      {"square on a corner", kSquare, {0, 0}, true},
      {"U base", kU, {3, 1}, true},
      {"U left arm", kU, {1, 3}, true},
      {"U right arm", kU, {5, 3.9f}, true},
      {"U inside the notch", kU, {3, 3}, false},
      {"U notch floor", kU, {3, 2}, true},
      {"U beyond the right", kU, {6.5f, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInPolygon(c.point, c.polygon), c.inside);
  }
}

// Crossing means contact with the outline, not with the area: a segment wholly inside gives false,
// while touching a corner or running along an edge gives true.
TEST(SegmentCrossesPolygon, TableOfSegments) {
  struct Case {
    const char* name;
    const Outline& polygon;
    Vector2 a, b;
    bool crosses;
  };
  // The close pass spans x and y from 4.01 to 5, just beyond the corner at (4,4). In the notch,
  // stopping at y 2.5 stays clear of the floor and y 2 touches it.
  const Case cases[] = {
      {"through the square", kSquare, {-1, 2}, {5, 2}, true},
      {"from inside out", kSquare, {2, 2}, {6, 2}, true},
      {"ends on an edge", kSquare, {6, 2}, {4, 2}, true},
      {"touches a corner", kSquare, {4, 4}, {6, 6}, true},
      {"runs along an edge", kSquare, {1, 0}, {3, 0}, true},
      {"misses", kSquare, {5, 5}, {7, 1}, false},
      {"passes a corner closely", kSquare, {4.01f, 5}, {5, 4.01f}, false},
      {"wholly inside", kSquare, {1, 1}, {3, 3}, false},
      {"across both arms of the U", kU, {-1, 3}, {7, 3}, true},
      {"down into the notch only", kU, {3, 5}, {3, 2.5f}, false},
      {"down onto the notch floor", kU, {3, 5}, {3, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SegmentCrossesPolygon(c.a, c.b, c.polygon), c.crosses);
  }
}

TEST(PolygonsOverlap, TableOfPairs) {
  const Outline shifted = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
  const Outline besideRight = {{4, 0}, {8, 0}, {8, 4}, {4, 4}};
  const Outline far = {{10, 10}, {11, 10}, {11, 11}};
  const Outline inner = {{1, 1}, {2, 1}, {2, 2}};
  // Lies within the U's bounding box and hull but outside its outline, so a test on either of
  // those alone would wrongly report an overlap.
  const Outline inNotch = {{2.5f, 2.5f}, {3.5f, 2.5f}, {3, 3.5f}};
  // Its base at y 1.5 reaches 0.5 below the notch floor.
  const Outline overNotch = {{2.5f, 1.5f}, {3.5f, 1.5f}, {3, 3.5f}};
  struct Case {
    const char* name;
    const Outline& a;
    const Outline& b;
    bool overlap;
  };
  // Containment has to be found in both argument orders, because no edges cross when one outline
  // lies wholly inside the other.
  const Case cases[] = {
      {"corners overlap", kSquare, shifted, true},   {"sharing an edge", kSquare, besideRight, true},
      {"far apart", kSquare, far, false},            {"one inside the other", kSquare, inner, true},
      {"other inside the one", inner, kSquare, true}, {"in the U's notch", kU, inNotch, false},
      {"dipping into the U's base", kU, overNotch, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PolygonsOverlap(c.a, c.b), c.overlap);
  }
}

TEST(PolygonArea, EitherWindingAndConcave) {
  // Reversing the corner order flips the winding, and the area must stay positive.
  const Outline clockwiseSquare(kSquare.rbegin(), kSquare.rend());
  EXPECT_FLOAT_EQ(PolygonArea(kSquare), 16.0f);
  EXPECT_FLOAT_EQ(PolygonArea(clockwiseSquare), 16.0f);
  EXPECT_FLOAT_EQ(PolygonArea(kU), 20.0f);
}

TEST(PolygonBounds, HoldsEveryPoint) {
  // The smallest x and y are -1 and -4 and the largest 3 and 5, which gives a width of 4 and a
  // height of 9.
  const engine::Rect r = PolygonBounds(Outline{{-1, 2}, {3, -4}, {0.5f, 5}});
  EXPECT_FLOAT_EQ(r.x, -1);
  EXPECT_FLOAT_EQ(r.y, -4);
  EXPECT_FLOAT_EQ(r.width, 4);
  EXPECT_FLOAT_EQ(r.height, 9);
  // Without points there is no minimum or maximum, so the result is the default rectangle.
  EXPECT_EQ(PolygonBounds(Outline{}), engine::Rect{});
}

TEST(IsConvex, SquareYesU_No) {
  EXPECT_TRUE(IsConvex(kSquare));
  EXPECT_TRUE(IsConvex(Outline{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}));  // a straight corner
  // The two corners of the notch floor turn against the other corners.
  EXPECT_FALSE(IsConvex(kU));
}

TEST(Polygon2D, OutlinesWithoutAreaHoldNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Outline line = {{0, 0}, {4, 0}};
  const Outline withNan = {{0, 0}, {4, 0}, {nan, 4}};
  const Outline collinear = {{0, 0}, {1, 0}, {2, 0}};
  for (const Outline* o : {&line, &withNan, &collinear}) {
    // The point lies on the first edge or along the line of all three outlines, so the rule that
    // edge points are inside must give way to the lack of area.
    EXPECT_FALSE(PointInPolygon({1, 0}, *o));
    // These outlines run along the bottom edge of the square, and even that contact does not
    // count.
    EXPECT_FALSE(PolygonsOverlap(*o, kSquare));
    EXPECT_FLOAT_EQ(PolygonArea(*o), 0.0f);
    EXPECT_TRUE(Triangulate(*o).empty());
  }
  // Comparisons with NaN are false, so code that merely rejects points beyond the bounds would let
  // this one through.
  EXPECT_FALSE(PointInPolygon({nan, 1}, kSquare));
}

TEST(Triangulate, CoversConcaveOutlineExactly) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "counter-clockwise" : "clockwise");
    const Outline u = reversed ? Outline(kU.rbegin(), kU.rend()) : kU;
    const auto triangles = Triangulate(u);
    // A simple outline of n corners splits into n - 2 triangles, here 8 corners into 6.
    ASSERT_EQ(triangles.size(), u.size() - 2);
    float area = 0;
    for (const auto& t : triangles) {
      // The triangles hold indices into the outline, so they have to be read against the same
      // corner order that was passed in.
      const Outline tri = {u[t[0]], u[t[1]], u[t[2]]};
      area += PolygonArea(tri);
      // A triangle laid across the notch is caught here: (2,4), (2,2), (4,2) has its centroid near
      // (2.67, 2.67), outside the U.
      const Vector2 centroid = (tri[0] + tri[1] + tri[2]) / 3.0f;
      EXPECT_TRUE(PointInPolygon(centroid, u)) << centroid.x << "," << centroid.y;
    }
    // A gap would lower the sum and an overlap would raise it.
    EXPECT_NEAR(area, 20.0f, 1e-4f);
  }
}

TEST(Triangulate, RefusesSelfCrossingOutline) {
  // The edges (0,0)-(4,4) and (4,0)-(0,4) cross at (2,2), and the two lobes wind in opposite ways,
  // so their signed areas cancel to 0.
  const Outline bowtie = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
  EXPECT_TRUE(Triangulate(bowtie).empty());
}

TEST(ConvexHull, DropsTheNotchAndTurnsCounterClockwise) {
  const Outline hull = ConvexHull(kU);
  // The notch floor corners lie inside the hull, and (2,4) and (4,4) lie on its straight top, so
  // only the four outer corners remain.
  ASSERT_EQ(hull.size(), 4u);
  EXPECT_FLOAT_EQ(PolygonArea(hull), 24.0f);
  // PolygonArea gives no sign, so the cross products are summed here; a positive total means
  // counter-clockwise, and this hull gives 48.
  float twiceSignedArea = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
    twiceSignedArea += a.x * b.y - b.x * a.y;
  }
  EXPECT_GT(twiceSignedArea, 0.0f);
}

TEST(ConvexHull, OfACrossingOutline) {
  const Outline bowtie = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
  // A hull depends on the points and not on their order, so the crossing outline yields the full 4
  // x 4 square.
  EXPECT_FLOAT_EQ(PolygonArea(ConvexHull(bowtie)), 16.0f);
  // Points on one line give an empty hull, not a two-point one.
  EXPECT_TRUE(ConvexHull(Outline{{0, 0}, {1, 1}, {2, 2}}).empty());
}
