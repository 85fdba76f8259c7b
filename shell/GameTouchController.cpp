/*
 * Adds the object to the touch receivers and takes it out again only while a touch controller
 * exists; GameInit runs either way, after registration.
 */
#include "shell/GameTouchController.h"

#include "touch/TouchController.h"

namespace shell {

void GameTouchController::Start() {
  if (touch::TouchController::instance) touch::TouchController::instance->AddEventReceiver(this);
  GameInit();
}

void GameTouchController::OnDestroy() {
  if (touch::TouchController::instance) touch::TouchController::instance->RemoveEventReceiver(this);
}

}  // namespace shell
