// Receivers of one touch object's events; every operation gets the touch object itself first.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace touch {

class TouchObject;

class ITouchObject_Down {
 public:
  virtual ~ITouchObject_Down() = default;
  virtual void OnTouch_Down(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
};

class ITouchObject_Up {
 public:
  virtual ~ITouchObject_Up() = default;
  virtual void OnTouch_Up(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
  virtual void OnTouch_UpOutside(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
  // After either of the two above.
  virtual void OnTouch_UpUniversal(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
};

class ITouchObject_Update {
 public:
  virtual ~ITouchObject_Update() = default;
  virtual void OnTouch_DownMove_Update(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
  virtual void OnTouch_DownStay_Update(TouchObject* obj, const std::vector<engine::Touch>& touches) = 0;
  // The drag target of a movable object; return it changed to keep the object inside an area.
  // Called under the touch controller's list lock: do not destroy touch objects from here.
  virtual engine::Vector3 OnTouch_DownPosition(TouchObject* obj, engine::Vector3 newWorldPos) = 0;
};

}  // namespace touch
