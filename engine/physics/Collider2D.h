// The base of 2D colliders: an outline that follows its object's transform, a trigger flag, world bounds,
// and trigger contacts with other colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// Components that want trigger contacts derive from this as well as from Component. A pair of colliders is in
// contact while their outlines overlap (touching counts) and at least one of them is a trigger. Every receiver on
// both objects hears of it, enabled or not (a disabled script may enable itself on contact); objects that are
// being destroyed hear nothing. `other` is the collider on the other object.
//   frame the outlines meet: Enter; each later frame they still overlap: Stay; frame they part, or one collider
//   is disabled, deactivated or destroyed: Exit (at once, or after the callbacks already queued in this frame).
class ITriggerReceiver2D {
 public:
  virtual ~ITriggerReceiver2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

class Collider2D : public Component {
 public:
  // Moves the outline within the object (object units, before the transform's scale and rotation).
  Vector2 offset;
  bool isTrigger = false;

  // The world box around the outline as the transform stands now; z is the object's world z, depth 0.
  // Also for a disabled collider (the box it would have).
  Bounds bounds() const;
  // The outline in world units (box corners, polygon points), as the transform stands now.
  std::vector<Vector2> GetWorldOutline() const;
  // The outline in object units, offset included: a box's four corners, a polygon's points.
  virtual void GetLocalOutline(std::vector<Vector2>& out) const = 0;

  // Whether the point lies inside or on the outline; always false while the collider is disabled.
  bool OverlapPoint(Vector2 worldPoint) const;

  // Colliders are numbered as they are made; ties in the queries' front-to-back order go to the newer one.
  uint64_t creationIndex() const { return creationIndex_; }

 protected:
  Collider2D();
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld2D;
  int slot_ = -1;  // in the physics world while enabled
  uint64_t creationIndex_;
};

}  // namespace engine
