// The decor places and toys a car or toy template may name.
#include "car/NCarsManager.h"

namespace car {

void RegisterDecorComponents() {}

}  // namespace car
