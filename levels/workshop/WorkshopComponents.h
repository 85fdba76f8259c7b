// The workshop's component registration, one part per action, so each action registers its own tools.
#pragma once

namespace levels::workshop::detail {

void RegisterWashingComponents();
void RegisterPaintingComponents();

}  // namespace levels::workshop::detail
