/*
 * Builds the collider's outline by shifting each polygon point by the offset.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace engine {

void PolygonCollider2D::GetLocalOutline(std::vector<Vector2>& out) const {
  out.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) out[i] = points[i] + offset;
}

}  // namespace engine
