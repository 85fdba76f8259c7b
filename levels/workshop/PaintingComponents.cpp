// The painting visit's components a level template may name.
#include "levels/workshop/WorkshopComponents.h"

namespace levels::workshop::detail {

void RegisterPaintingComponents() {}

}  // namespace levels::workshop::detail
