// The toys' effectors a toy template may name.
#include "car/NCarsManager.h"

namespace car {

void RegisterDecorEffectorComponents() {}

}  // namespace car
