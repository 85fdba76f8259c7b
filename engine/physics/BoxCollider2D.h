// A rectangle collider: size and offset in object units.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size = Vector2::one();

  // Corners from the offset and size: (left, top), (right, top), (right, bottom), (left, bottom).
  void GetLocalOutline(std::vector<Vector2>& out) const override;
};

}  // namespace engine
