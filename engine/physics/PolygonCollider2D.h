// A collider with any simple outline (convex or not), as points in object units.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  // The outline; the last point joins the first. An outline that crosses itself is logged and replaced by its
  // convex hull; fewer than three points (or none enclosing any area) make a collider that touches nothing.
  std::vector<Vector2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void GetLocalOutline(std::vector<Vector2>& out) const override;
};

}  // namespace engine
