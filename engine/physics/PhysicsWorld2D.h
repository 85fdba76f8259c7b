// The 2D physics of one world: a Box2D world holding a body per enabled collider, moved to its transform in the
// physics phase of every frame, and the trigger contacts found there. Colliders and Physics2D use it; game code
// does not need to.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Collider2D;
struct RaycastHit2D;

class PhysicsWorld2D final : public WorldService {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;

  // The current world's physics (made on first use).
  static PhysicsWorld2D& Get() { return World::Get().Service<PhysicsWorld2D>(); }

  void Add(Collider2D* collider);
  // Ends the collider's contacts (Exit to both sides) and takes its body away.
  void Remove(Collider2D* collider);

  // The physics phase: colliders follow their transforms, contacts are found, trigger callbacks run.
  void Step();
  // Colliders follow their transforms, nothing else.
  void SyncTransforms();

  void QueryPoint(Vector2 point, int layerMask, std::vector<Collider2D*>& out);
  void QueryArea(Vector2 a, Vector2 b, int layerMask, std::vector<Collider2D*>& out);
  void QueryRay(Vector2 origin, Vector2 direction, float distance, int layerMask, std::vector<RaycastHit2D>& out);
  bool TestPoint(const Collider2D* collider, Vector2 point);

  size_t colliderCount() const;
  size_t contactCount() const;  // colliders pairs in trigger contact now

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int systemId_ = 0;
};

}  // namespace engine
