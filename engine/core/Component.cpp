/*
 * Answers a component's questions through its game object and passes enabling and routines on to
 * the world. gameObject_ is set only when the component is attached, so these methods cannot be
 * used in a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes: the component was not active before and is not
  // now, so the world has nothing to switch.
  if (!gameObject_->activeInHierarchy() || IsDestroying()) return;
  if (enabled) {
    World::Get().ActivateComponent(this);
  } else {
    World::Get().DeactivateComponent(this);
  }
}

void Component::StartRoutine(std::string name, Routine routine) {
  World::Get().StartRoutine(this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) { World::Get().StopRoutines(this, name, false); }
void Component::StopAllRoutines() { World::Get().StopRoutines(this, {}, true); }
bool Component::IsRoutineRunning(std::string_view name) const { return World::Get().IsRoutineRunning(this, name); }

}  // namespace engine
