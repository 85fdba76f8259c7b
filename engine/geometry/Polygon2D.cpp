/*
 * Answers containment, crossing, overlap, area, bounds, convexity and hull questions about point
 * lists by handing them to Boost.Geometry. Except for the bounds and the hull, each query first
 * builds a ring with MakeRing and returns false or 0 when that refuses the outline. The yes/no
 * queries then run inside Guarded, where a std::exception is logged and becomes false.
 */
#include "engine/geometry/Polygon2D.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/geometry/BoostAdapt.h"

namespace engine::geometry {

using namespace detail;

namespace {
// Boost.Geometry may throw on outlines it cannot make sense of (for example some that cross themselves).
template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    Log::Error(std::string("Geometry: ") + what + " gave up on an outline: " + e.what());
    return false;
  }
}
}  // namespace

bool PointInPolygon(Vector2 point, std::span<const Vector2> polygon) {
  Ring ring;
  if (!IsFinite(point) || !MakeRing(polygon, ring)) return false;
  return Guarded("PointInPolygon", [&] { return bg::covered_by(point, ring); });
}

bool SegmentCrossesPolygon(Vector2 a, Vector2 b, std::span<const Vector2> polygon) {
  Ring ring;
  if (!IsFinite(a) || !IsFinite(b) || !MakeRing(polygon, ring)) return false;
  // Boost treats a ring as a filled area, so testing against it would also report a segment lying
  // wholly inside. The line has only the edges: for the square (0,0)-(4,4), the segment
  // (1,1)-(2,2) gives false.
  Outline outline;
  MakeOutline(ring, outline);
  return Guarded("SegmentCrossesPolygon", [&] { return bg::intersects(Segment(a, b), outline); });
}

bool PolygonsOverlap(std::span<const Vector2> a, std::span<const Vector2> b) {
  Ring ringA, ringB;
  if (!MakeRing(a, ringA) || !MakeRing(b, ringB)) return false;
  return Guarded("PolygonsOverlap", [&] { return bg::intersects(ringA, ringB); });
}

float PolygonArea(std::span<const Vector2> polygon) {
  Ring ring;
  if (!MakeRing(polygon, ring)) return 0.0f;
  return std::fabs(static_cast<float>(bg::area(ring)));
}

Rect PolygonBounds(std::span<const Vector2> polygon) {
  if (polygon.empty()) return {};
  Box box;
  // Works on the raw points, not on a ring, so lists without area still get bounds: (1,2) and
  // (4,6) give {1, 2, 3, 4}.
  bg::envelope(bg::model::multi_point<Vector2>(polygon.begin(), polygon.end()), box);
  return {box.min_corner().x, box.min_corner().y, box.max_corner().x - box.min_corner().x,
          box.max_corner().y - box.min_corner().y};
}

bool IsConvex(std::span<const Vector2> polygon) {
  Ring ring;
  if (!MakeRing(polygon, ring)) return false;
  return Guarded("IsConvex", [&] { return bg::is_convex(ring); });
}

std::vector<Vector2> ConvexHull(std::span<const Vector2> points) {
  if (!IsUsable(points)) return {};
  Ring hull;
  bg::model::multi_point<Vector2> cloud;
  cloud.assign(points.begin(), points.end());
  bg::convex_hull(cloud, hull);
  if (hull.size() < 4 || bg::area(hull) == 0) return {};
  return {hull.rbegin() + 1, hull.rend()};  // clockwise and closed, like every ring here: reverse, drop the repeat
}

}  // namespace engine::geometry
