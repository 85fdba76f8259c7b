/*
 * Forwards to each component's own registration function, the pool's first, then the scaler's.
 */
#include "view/SharedUtilities.h"

#include "view/ObjecAutoScaler.h"
#include "view/ObjectPoolControllerList.h"

namespace shell {

void RegisterSharedUtilityComponents() {
  RegisterObjectPoolComponents();
  RegisterObjecAutoScaler();
}

}  // namespace shell
