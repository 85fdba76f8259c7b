// Lets Boost.Geometry work on engine::Vector2 directly; included by this module's sources only.
#pragma once

#include <boost/geometry.hpp>
#include <boost/geometry/algorithms/is_convex.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <cmath>
#include <span>

#include "engine/core/Math.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(engine::Vector2, float, boost::geometry::cs::cartesian, x, y)

namespace engine::geometry::detail {

namespace bg = boost::geometry;
using Ring = bg::model::ring<Vector2>;  // clockwise and closed once corrected
using Outline = bg::model::linestring<Vector2>;
using Segment = bg::model::segment<Vector2>;
using Box = bg::model::box<Vector2>;

inline bool IsFinite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

inline bool IsUsable(std::span<const Vector2> points) {
  if (points.size() < 3) return false;
  for (Vector2 p : points)
    if (!IsFinite(p)) return false;
  return true;
}

// The outline as a closed, clockwise ring without repeated neighbours; false when it encloses no area.
inline bool MakeRing(std::span<const Vector2> points, Ring& ring) {
  if (!IsUsable(points)) return false;
  ring.assign(points.begin(), points.end());
  bg::correct(ring);
  bg::unique(ring);
  return ring.size() >= 4 && bg::area(ring) != 0;  // three corners plus the closing point, not all on a line
}

// The outline as a closed line (its edges only).
inline void MakeOutline(const Ring& ring, Outline& outline) { outline.assign(ring.begin(), ring.end()); }

}  // namespace engine::geometry::detail
