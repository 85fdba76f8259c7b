// Registers the shared utility components (the object pool and the narrow-screen scaler) for templates.
#pragma once

namespace shell {

// Idempotent.
void RegisterSharedUtilityComponents();

}  // namespace shell
