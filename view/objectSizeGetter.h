// The measured box of a composite object: how big a group of sprites (or box colliders) under one root is,
// and where its edges lie relative to that root. Placement code asks for edge points; touch objects use the
// box in world coordinates as a hit area.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace shell {

class objectSizeGetter final : public engine::Component {
 public:
  enum class OBJECT_TYPE : int { none = 0, spriteRender = 1, boxCollider2D = 2 };

  // Scene data.
  OBJECT_TYPE objectType = OBJECT_TYPE::spriteRender;
  engine::Transform* _transform = nullptr;  // the root; this object's own transform when unset
  std::vector<engine::Ref<engine::BoxCollider2D>> list_boxColliders2D;
  std::vector<engine::Ref<engine::SpriteRenderer>> list_spritesRender;
  bool isUpdateCalculation = true;      // false: measure once and keep the result (until ReInit)
  bool isHideObjectCalculation = true;  // false: only parts active in the hierarchy count

  // The last measurement. `center` is the vector from the box centre to the root (minus the centre's
  // offset); `objectRect` is (center - size / 2, size) in that same root-relative frame.
  engine::Vector2 size;
  engine::Vector3 center;
  engine::Rect objectRect;
  bool isInit = false;

  engine::Vector2 Size();
  // World point of the box: pivots -1, 0, 1 pick left/centre/right and bottom/centre/top; z is the root's.
  engine::Vector3 GetObjectPosition(int pivot_x, int pivot_y);
  // Root position minus that point (z 0): add it to a wanted edge position to get the root position.
  engine::Vector3 GetLocalDistance(int pivot_x, int pivot_y);
  // The box in world coordinates.
  engine::Rect GetObjectRect();
  void ReInit();
  // Keeps a box of the rectangle's size centred on the root, without measuring.
  void ManualInit(engine::Rect _rc);

 private:
  engine::Transform* root() const;
  void Measure();
  // The offset of a part's object from the root, scaled by the parents' world scale (rotations ignored).
  engine::Vector3 OffsetFromRoot(const engine::Transform* part) const;
};

void RegisterObjectSizeGetter();

}  // namespace shell
