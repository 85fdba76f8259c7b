// Queries against the 2D colliders of the current world, read like the engine's static Physics2D class.
//
// Front-to-back order: when several colliders answer, the one in front comes first: lower world z first (the
// renderer draws larger z further back), and among equal z the newer collider (drawn later, so on top).
// Only enabled colliders on active objects take part. Points on an outline count as inside.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;   // where the ray enters the collider (its origin when it starts inside)
  Vector2 normal;  // of the outline there (against the ray when it starts inside)
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // Layer masks select objects by GameObject::layer(): bit n for layer n.
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

  // When true (the default), queries first bring the colliders up to date with transforms changed since the
  // physics step, so a collider moved or resized this frame is found where it is now.
  static bool autoSyncTransforms;

  // The front-most collider at the point, or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  // Every collider at the point, front to back.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  // The front-most collider overlapping the axis-aligned rectangle with corners a and b (any two opposite ones).
  static Collider2D* OverlapArea(Vector2 a, Vector2 b, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapAreaAll(Vector2 a, Vector2 b, int layerMask = DefaultRaycastLayers);

  // The first collider along the ray within distance (direction need not be unit length). Colliders that
  // contain the origin are hit at distance 0. A zero direction tests the origin alone, which is what a ray
  // straight into the screen through an orthographic camera amounts to.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first (front to back among equal distances).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);

  // Brings every collider up to date with its transform now (the physics step does this every frame).
  static void SyncTransforms();
};

}  // namespace engine
