// Everything the runtime's modules offer to templates and resource paths, switched on once for the game
// (and for tests that build real scenes): component types, resource loaders, animation bindings.
#pragma once

#include <string>

namespace app {

// Idempotent.
void RegisterRuntime();

// Points every loader (templates, resources, animation files, fonts) at one staged asset folder.
void SetAssetRoot(const std::string& folder);

}  // namespace app
