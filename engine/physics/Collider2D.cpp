/*
 * Ties a collider to the physics world while it is enabled and works out its outline and box from
 * the transform. The outline and box are computed afresh on each call and need no physics world;
 * OverlapPoint asks the world, which finds the collider by slot_.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextCreationIndex{1};
}

Collider2D::Collider2D() : creationIndex_(g_nextCreationIndex++) {}

void Collider2D::OnEnable() { PhysicsWorld2D::Get().Add(this); }

void Collider2D::OnDisable() {
  // The lookup may find no physics service, and then there is nothing to leave.
  if (PhysicsWorld2D* physics = World::Get().FindService<PhysicsWorld2D>()) physics->Remove(this);
}

std::vector<Vector2> Collider2D::GetWorldOutline() const {
  std::vector<Vector2> points;
  GetLocalOutline(points);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (Vector2& p : points) p = m.MultiplyPoint(p).xy();
  return points;
}

Bounds Collider2D::bounds() const {
  const std::vector<Vector2> points = GetWorldOutline();
  const float z = transform()->localToWorldMatrix().m[3][2];
  // A shape without points still gets a box, of no size, at the object's position.
  if (points.empty()) {
    const Vector3 p = transform()->position();
    return Bounds(Vector3(p.x, p.y, z), Vector3::zero());
  }
  Vector2 lo = points[0], hi = points[0];
  for (Vector2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Bounds b;
  b.SetMinMax(Vector3(lo.x, lo.y, z), Vector3(hi.x, hi.y, z));
  return b;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  // A negative slot means the collider is not in the physics world.
  if (slot_ < 0) return false;
  return PhysicsWorld2D::Get().TestPoint(this, worldPoint);
}

}  // namespace engine
