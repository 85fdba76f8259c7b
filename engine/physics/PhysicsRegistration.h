// Makes the colliders available to templates under their type names.
#pragma once

namespace engine {

// "BoxCollider2D" (size, offset, isTrigger) and "PolygonCollider2D" (points, offset, isTrigger); both also
// answer to the base name "Collider2D" for the shared fields. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
