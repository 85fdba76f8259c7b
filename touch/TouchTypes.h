// The records touch code passes around: a point in screen, viewport and world coordinates at once, one
// finger as a touch object (or the controller) sees it, and the tag groups of touch objects.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {
class Camera;
}

namespace touch {

class TouchObject;

// Groups of touch objects, for locking and bulk removal.
enum class TOUCH_OBJECT_TAG : int {
  none = 0,
  def = 100,    // default: the objects of the current level
  popup = 200,  // objects of popups
  ui = 300,     // interface objects
  all = 9999,   // only as an argument of LockWatchObject: def, popup and ui together
};

// One point in three coordinate systems; the camera derives the other two from the one that is set.
// Screen positions are pixels from the bottom-left corner; viewport positions run 0..1 across the camera.
class PositionStruct {
 public:
  PositionStruct() = default;

  engine::Vector3 WorldPos() const { return worldPos; }
  engine::Vector3 ScreenPos() const { return screenPos; }
  engine::Vector3 ViewPos() const { return viewPos; }

  // Without a camera only the given coordinates are stored; the others keep their values.
  void SetScreenPos(engine::Vector3 _screenPos, const engine::Camera* camera);
  void SetWorldPos(engine::Vector3 _worldPos, const engine::Camera* camera);
  void SetPositionStruct(const PositionStruct& other) { *this = other; }
  // This minus the other record, in all three systems.
  void SetDiff(const PositionStruct& diffStruct);
  // The component-wise sum of the records, divided by their number when there are two or more.
  void SetAverage(const std::vector<PositionStruct>& list_struct);

 private:
  engine::Vector3 worldPos;
  engine::Vector3 screenPos;
  engine::Vector3 viewPos;
};

// One finger as seen by one touch object, or by the controller's per-finger lists.
struct TouchStruct {
  int fingerID = 0;
  PositionStruct startPositionStruct;      // the object's move transform when the finger went down
  PositionStruct touchDownPositionStruct;  // where the finger went down
  PositionStruct curPositionStruct;        // where it is now
  PositionStruct prevPositionStruct;       // where it was at the previous update
  bool isTouches = false;                  // the finger is down (on this object)
};

// One touch object and the touches that concern it in the current pass. The object is held weakly: a
// listener may destroy it while a pass is being told about.
struct TouchController_TouchesStruct {
  engine::Ref<TouchObject> touchObject;
  std::vector<engine::Touch> touches;
  void AddTouch(const engine::Touch& touch) { touches.push_back(touch); }
};

}  // namespace touch
