// Copies of live objects: a new tree with the same names, tags, layers, transforms, active and enabled flags,
// and every component with the settings a template could give it, read from the original as it is now.
// References inside the copied tree point into the copy; references outside it are kept. State a template
// cannot set (a running routine, live particles, callbacks) is not copied.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// Creates the copy under parent (or at the root of the active scene). Its components get Awake/OnEnable only
// once every field of the whole copy has been set. A component of a type the registry does not know is left
// out with an error naming the object and the type.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// Copies the registered settings of one component onto another of the same type (its base types' too).
// False, with an error, when the types differ or are not registered.
bool CopySettings(const Component& from, Component& to);

}  // namespace engine
