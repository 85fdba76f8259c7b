// The car root: sits on the top object of every car and is how everything else reaches the car's parts.
// It initialises the parts once, in a fixed order, and forwards the few calls levels make on the whole car.
#pragma once

#include <functional>
#include <vector>

#include "car/TOOL_TYPE.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "touch/ITouchObject.h"

namespace shell {
class objectSizeGetter;
}
namespace touch {
class TouchObject;
}

namespace car {

class NCar_TextureController;
class NCar_Move;
class NCar_Draw;
class NCar_Animation;
class NCar_Physics;
class NC_DecorController;
class NCar_General;

using actionCarGeneral = std::function<void(NCar_General* car)>;

class NCar_General final : public engine::Component, public touch::ITouchObject_Down {
 public:
  actionCarGeneral OnCarGeneral_TouchDown;

  // Scene data: every part must be set except the decor controller, which cars without decor leave out.
  int carId = 0;
  touch::TouchObject* script_TouchObject = nullptr;
  NCar_TextureController* script_TextureController = nullptr;
  NCar_Move* script_Move = nullptr;
  NCar_Draw* script_Draw = nullptr;
  NCar_Animation* script_Animation = nullptr;
  NCar_Physics* script_Physics = nullptr;
  NC_DecorController* script_DecorController = nullptr;
  shell::objectSizeGetter* script_SizeGetter = nullptr;

  // Initialises the parts the first time only: textures, motion, animation, drawing, decor, physics.
  void Init();
  // The next Init runs again.
  void ResetInit() { isInit = false; }
  // Makes the car touchable: initialises its touch object and registers it with the touch controller.
  void SetTouchActive();

  void OnTouch_Down(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;

  // Wheels turn at wspeed; decor toys, if any, hear the acceleration.
  void SetWhellSpeed(float wspeed, float acceleration);
  void SetWhellTire(int tireId);
  void InitDraw();
  bool CheckTouchTool(engine::Vector3 touchPos, TOOL_TYPE toolType);

 private:
  bool isInit = false;
};

}  // namespace car
