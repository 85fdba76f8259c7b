/*
 * Bundles the registration of the object pool components and the auto scaler into one call.
 */
#include "shell/SharedUtilities.h"

#include "shell/ObjecAutoScaler.h"
#include "shell/ObjectPoolControllerList.h"

namespace shell {

void RegisterSharedUtilityComponents() {
  RegisterObjectPoolComponents();
  RegisterObjecAutoScaler();
}

}  // namespace shell
