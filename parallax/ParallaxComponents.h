// Registers the scenery components (controllers, layers, pieces, the auto start) for templates. Idempotent.
#pragma once

namespace parallax {

void RegisterParallaxComponents();

}  // namespace parallax
