// Registers the game shell's components, and those of the controllers it starts, for templates.
#pragma once

namespace shell {

// Idempotent.
void RegisterShellComponents();

}  // namespace shell
