/*
 * Answers static queries by passing them to the current physics world. Each one goes through
 * Ready, which first brings the colliders up to date when autoSyncTransforms is on. The
 * single-result forms run the full query and take its first element, so they rely on the world's
 * sorting and cost as much as the All forms.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

bool Physics2D::autoSyncTransforms = true;

namespace {
PhysicsWorld2D& Ready() {
  PhysicsWorld2D& physics = PhysicsWorld2D::Get();
  if (Physics2D::autoSyncTransforms) physics.SyncTransforms();
  return physics;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  // The list is already sorted front to back, so the first is the front-most.
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  Ready().QueryPoint(point, layerMask, out);
  return out;
}

Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, int layerMask) {
  std::vector<Collider2D*> all = OverlapAreaAll(a, b, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int layerMask) {
  std::vector<Collider2D*> out;
  Ready().QueryArea(a, b, layerMask, out);
  return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> all = RaycastAll(origin, direction, distance, layerMask);
  // A miss gives a hit with a null collider, which tests as false.
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  Ready().QueryRay(origin, direction, distance, layerMask, out);
  return out;
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::Get().SyncTransforms(); }

}  // namespace engine
