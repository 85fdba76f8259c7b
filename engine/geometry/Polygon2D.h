// Plane geometry on outlines given as point lists (closed implicitly: the last point joins the first).
// Either winding is accepted. An outline with fewer than 3 points, with all points on one line, or with a point
// that is not a finite number has no area: nothing is inside it and it overlaps nothing.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine::geometry {

// Inside or on the outline (a touch on the edge of a shape counts as touching the shape).
bool PointInPolygon(Vector2 point, std::span<const Vector2> polygon);
// Whether the segment a-b meets the outline itself: crosses it, touches it or runs along an edge.
// A segment lying wholly inside, without reaching the outline, does not cross it (test its ends for that).
bool SegmentCrossesPolygon(Vector2 a, Vector2 b, std::span<const Vector2> polygon);
// Whether the two areas share at least one point (touching outlines overlap).
bool PolygonsOverlap(std::span<const Vector2> a, std::span<const Vector2> b);
// The enclosed area, positive for either winding.
float PolygonArea(std::span<const Vector2> polygon);
// The smallest axis-aligned rectangle holding every point; empty (all zero) for an empty list.
Rect PolygonBounds(std::span<const Vector2> polygon);
// Whether the outline bends the same way at every corner (straight corners allowed).
bool IsConvex(std::span<const Vector2> polygon);

// The smallest convex outline holding every point (any order), counter-clockwise; empty when it has no area.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points);

// Splits a simple outline (convex or not, either winding) into triangles covering the same area, as indices into
// the outline. Returns an empty list when the outline crosses itself or has no area.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vector2> polygon);

}  // namespace engine::geometry
