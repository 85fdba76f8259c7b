/*
 * Registers the collider types and their template fields; the shared fields are listed once, on
 * the base, and both shapes take them by inheriting its name.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
  // Registered ahead of the two shapes that refer to it by name.
  TemplateRegistry::Register<Collider2D>("Collider2D")
      .Field("offset", &Collider2D::offset)
      .Field("isTrigger", &Collider2D::isTrigger);
  TemplateRegistry::Register<BoxCollider2D>("BoxCollider2D").Inherits("Collider2D").Field("size", &BoxCollider2D::size);
  TemplateRegistry::Register<PolygonCollider2D>("PolygonCollider2D")
      .Inherits("Collider2D")
      .Field("points", &PolygonCollider2D::points);
}

}  // namespace engine
