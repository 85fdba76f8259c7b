// The washing visit's components a level template may name.
#include "levels/workshop/WorkshopComponents.h"

namespace levels::workshop::detail {

void RegisterWashingComponents() {}

}  // namespace levels::workshop::detail
