// Registers the touch components (controller, touch objects, depth rule, lifter) for templates.
#pragma once

namespace touch {

void RegisterTouchComponents();

}  // namespace touch
