/*
 * Halves the size around the offset: width 2 at offset x 3 gives corners at x 2 and 4.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::GetLocalOutline(std::vector<Vector2>& out) const {
  const Vector2 h = size * 0.5f;
  out.assign({{offset.x - h.x, offset.y + h.y},
              {offset.x + h.x, offset.y + h.y},
              {offset.x + h.x, offset.y - h.y},
              {offset.x - h.x, offset.y - h.y}});
}

}  // namespace engine
