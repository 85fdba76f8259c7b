/*
 * Passes whole-car calls on to the parts set in the scene, skipping a part that is null. Init
 * gives the parts this car and comes before InitDraw, which works on the sprites Init installs.
 * Touch travels the other way: SetTouchActive registers the touch object, and a touch down reaches
 * the stored callback with the car as its argument.
 */
#include "car/NCar_General.h"

#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_Move.h"
#include "car/NCar_Physics.h"
#include "car/NCar_TextureController.h"
#include "car/NC_DecorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

namespace car {

void NCar_General::Init() {
  if (isInit) return;
  // Set before the parts run, so an Init call coming back from one of them returns at once.
  isInit = true;
  // The drawing setup (InitDraw) works on the sprites the texture layers install, so textures come first.
  if (script_TextureController) script_TextureController->Init(this);
  if (script_Move) script_Move->Init(this);
  if (script_Animation) script_Animation->Init(this);
  if (script_Draw) script_Draw->Init(this);
  if (script_DecorController) script_DecorController->Init();
  if (script_Physics) script_Physics->carGeneral = this;
}

void NCar_General::SetTouchActive() {
  if (!script_TouchObject) {
    engine::Log::Error("NCar_General", "SetTouchActive", "car '" + gameObject()->name() + "' has no touch object");
    return;
  }
  script_TouchObject->Init();
  if (touch::TouchController* controller = touch::TouchController::instance) controller->AddObject(script_TouchObject);
}

void NCar_General::OnTouch_Down(touch::TouchObject* /*obj*/, const std::vector<engine::Touch>& /*touches*/) {
  if (OnCarGeneral_TouchDown) OnCarGeneral_TouchDown(this);
}

// While a run turns the wheels itself, NCar_Move::MoveUpdate replaces this speed at its next step.
void NCar_General::SetWhellSpeed(float wspeed, float acceleration) {
  if (script_Move) script_Move->SetWhellSpeed(wspeed);
  if (script_DecorController) script_DecorController->SetAcceleration(acceleration);
}

void NCar_General::SetWhellTire(int tireId) {
  if (script_Move) script_Move->SetWhellTire(tireId);
}

void NCar_General::InitDraw() {
  if (script_Draw) script_Draw->InitDraw();
}

bool NCar_General::CheckTouchTool(engine::Vector3 touchPos, TOOL_TYPE toolType) {
  return script_Draw && script_Draw->CheckTouchTool(touchPos, toolType);
}

}  // namespace car
