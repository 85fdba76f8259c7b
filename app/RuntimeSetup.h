// Everything the runtime's modules offer to templates and resource paths, switched on once for the game
// (and for tests that build real scenes): component types, resource loaders, animation bindings.
#pragma once

#include <string>

namespace app {

// Idempotent.
void RegisterRuntime();

// Points every loader (templates, resources, animation files, fonts) at one staged asset folder.
void SetAssetRoot(const std::string& folder);

// The asset folder to run from: the one given (the command line's), else the build's staged folder while it is
// there, else an "assets" folder beside the binary or in ../share/lavimo from it (a game installed or moved away
// from its build). Logs which one is taken when it is not the given or the build's, and an error when none holds
// the game scene (the first candidate is then returned).
std::string ChooseAssetRoot(const std::string& given, const std::string& binaryFolder);

}  // namespace app
