// Registers the toolkit's show/hide, placement and button components for templates.
#pragma once

namespace toolkit {

void RegisterToolkitComponents();

}  // namespace toolkit
