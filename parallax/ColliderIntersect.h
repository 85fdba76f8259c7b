// Overlap tests between collider outlines, taken in world units from each collider's transform.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace parallax {

class ColliderIntersect {
 public:
  static bool ColliderInterset(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b);
  static bool ColliderInterset(const engine::PolygonCollider2D* a, const engine::PolygonCollider2D* b);
  // Box: its world bounds hold the point; polygon: its world outline holds it; any other kind: false.
  static bool ColliderInterset(const engine::Collider2D* collider, engine::Vector2 point);

  // The collider's outline points turned into world points by its transform's position, total scale and
  // rotation about z.
  static std::vector<engine::Vector2> WorldPoints(const engine::Collider2D* collider);
  // A vertex of one inside the other, or failing that an edge of the second crossing the first.
  static bool OutlinesOverlap(const std::vector<engine::Vector2>& first, const std::vector<engine::Vector2>& second);
};

}  // namespace parallax
