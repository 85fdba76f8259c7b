// Touch records and the whole-screen receiver interface shared by the touch controller and its listeners.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace touch {

class TouchObject;

// Groups of touch objects, for removal and locking by group.
enum class TOUCH_OBJECT_TAG : int { all = 0, def = 100, popup = 200, ui = 300 };

// One finger as the game sees it: where it is on the screen and in the world, and its phase.
struct TouchStruct {
  int fingerId = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::Vector2 screenPosition;
  engine::Vector2 prevScreenPosition;
  engine::Vector3 worldPosition;
  bool isTouches = false;
};

// One touch object and the touches that concern it in the current pass.
struct TouchController_TouchesStruct {
  TouchObject* touchObject = nullptr;
  std::vector<TouchStruct> touches;
  void AddTouch(const TouchStruct& t) { touches.push_back(t); }
};

enum class EVENT_SENDING_POSITION : int { update_start = 0, update_end = 1 };

// Whole-screen listeners (the running level, a popup): every touch, with how many objects it affected.
class ITouchController {
 public:
  virtual ~ITouchController() = default;
  virtual void OnTouchSimple_Down(const std::vector<TouchStruct>& /*touches*/, int /*objectDownCount*/) {}
  virtual void OnTouchSimple_Up(const std::vector<TouchStruct>& /*touches*/, int /*objectUpCount*/,
                                int /*objectUpOutsideCount*/) {}
  virtual void OnTouchSimple_DownUpdate(const std::vector<TouchStruct>& /*touches*/, int /*objectMoveCount*/,
                                        int /*objectTouchDownCount*/, EVENT_SENDING_POSITION /*position*/) {}
  virtual void OnTouch_Down(const std::vector<TouchController_TouchesStruct>& /*list_obj*/) {}
  virtual void OnTouch_Up(const std::vector<TouchController_TouchesStruct>& /*list_obj*/) {}
};

}  // namespace touch
