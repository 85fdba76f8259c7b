/*
 * Makes the decor places for one kind of toy blink on a standing car, and lets a touch switch them
 * off and on. Start finds the kind by its name and shows its places; Update hides them or calls
 * Start again, depending on the shown flag.
 */
#include "app/DecorDemo.h"

#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {
namespace {

car::NC_DecorController* DecorOf(car::NCar_General* car) { return car ? car->script_DecorController : nullptr; }

}  // namespace

void DecorDemo::Start() {
  if (!script_Car) {
    engine::Log::Error("DecorDemo: no car to show");
    return;
  }
  script_Car->Init();
  car::NC_DecorController* decor = DecorOf(script_Car);
  if (!decor) {
    engine::Log::Warning("DecorDemo: car '" + script_Car->gameObject()->name() + "' has no decor places");
    return;
  }
  // An unknown name leaves shown false, so each later touch tries again and repeats the warning.
  for (int t = 0; t < car::NC_DecorItem::kDecorTypeCount; ++t) {
    const auto type = static_cast<car::NC_DecorItem::DECOR_TYPE>(t);
    if (showType != car::DecorTypeName(type)) continue;
    decor->Show(type);
    shown = true;
    return;
  }
  engine::Log::Warning("DecorDemo: unknown kind of toy '" + showType + "'");
}

void DecorDemo::Update() {
  car::NC_DecorController* decor = DecorOf(script_Car);
  if (!decor) return;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    if (shown) {
      decor->Hide();
      shown = false;
    } else {
      // Runs the whole set-up again, including the car's Init.
      Start();
    }
    // One touch a frame is enough: two fingers landing together would otherwise hide and show at
    // once.
    break;
  }
}

void DecorDemo::Register() {
  engine::TemplateRegistry::Register<DecorDemo>("DecorDemo")
      .Field("script_Car", &DecorDemo::script_Car)
      .Field("showType", &DecorDemo::showType);
}

}  // namespace app
