/*
 * Tests colliders against each other and against points in the x-y plane. Collider pairs are
 * turned into world-space outlines and share one polygon overlap test, whatever their shape; a
 * null collider gives no overlap.
 */
#include "parallax/ColliderIntersect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/geometry/Polygon2D.h"

namespace parallax {

using engine::Vector2;

std::vector<Vector2> ColliderIntersect::WorldPoints(const engine::Collider2D* collider) {
  std::vector<Vector2> points;
  if (!collider) return points;
  collider->GetLocalOutline(points);
  const engine::Transform* t = collider->transform();
  const engine::Vector3 pos = t->position();
  const engine::Vector3 scale = t->lossyScale();
  // The angle is converted from degrees to radians for cos and sin.
  const float theta = t->eulerAngles().z * 0.017453292f;
  const float c = std::cos(theta), s = std::sin(theta);
  for (Vector2& p : points) {
    const float x = p.x * scale.x, y = p.y * scale.y;
    // Scale, then rotation, then translation: local (1, 0) with scale 2, a 90 degree turn and
    // position (5, 5) becomes (2, 0), then (0, 2), then (5, 7).
    p = {x * c - y * s + pos.x, x * s + y * c + pos.y};
  }
  return points;
}

bool ColliderIntersect::OutlinesOverlap(const std::vector<Vector2>& first, const std::vector<Vector2>& second) {
  // Fewer than three points enclose no area, which also covers an empty outline.
  if (first.size() < 3 || second.size() < 3) return false;
  for (const Vector2& v : second) {
    if (engine::geometry::PointInPolygon(v, first)) return true;
  }
  for (const Vector2& v : first) {
    if (engine::geometry::PointInPolygon(v, second)) return true;
  }
  for (size_t i = 0; i < second.size(); ++i) {
    // Two bars laid as a cross overlap with no corner inside the other, so edges are tested as
    // well. The modulo joins the last point to the first, closing the outline.
    if (engine::geometry::SegmentCrossesPolygon(second[i], second[(i + 1) % second.size()], first)) return true;
  }
  return false;
}

bool ColliderIntersect::ColliderInterset(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b) {
  if (!a || !b) return false;
  return OutlinesOverlap(WorldPoints(a), WorldPoints(b));
}

bool ColliderIntersect::ColliderInterset(const engine::PolygonCollider2D* a, const engine::PolygonCollider2D* b) {
  if (!a || !b) return false;
  return OutlinesOverlap(WorldPoints(a), WorldPoints(b));
}

bool ColliderIntersect::ColliderInterset(const engine::Collider2D* collider, Vector2 point) {
  if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(collider)) {
    const engine::Bounds b = box->bounds();
    // Taking z from the box's own centre keeps depth out of the test.
    return b.Contains({point.x, point.y, b.center.z});
  }
  if (auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(collider)) {
    return engine::geometry::PointInPolygon(point, WorldPoints(polygon));
  }
  return false;
}

}  // namespace parallax
