/*
 * Finds the controller, initialises it and hands it the starting speed.
 */
#include "parallax/ParalaxAutoStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace parallax {

void ParalaxAutoStart::Start() {
  if (!script_ParalaxController) script_ParalaxController = gameObject()->GetComponent<ParalaxController>();
  ParalaxController* controller = script_ParalaxController.get();
  if (!controller) {
    engine::Log::Error("ParalaxAutoStart", "Start", "'" + gameObject()->name() + "' has no ParalaxController");
    return;
  }
  // Init sets the controller and its layers to speed 0, so it has to come before SetSpeed or it
  // would undo the new speed.
  controller->Init();
  controller->SetSpeed(startSpeed, startSpeedTime, startSpeedEase);
}

}  // namespace parallax
