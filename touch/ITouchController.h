// Whole-screen touch listeners (the running level, a popup): they hear of every touch the controller
// processes, with how many touch objects it affected.
#pragma once

#include <vector>

#include "engine/input/Input.h"
#include "touch/TouchTypes.h"

namespace touch {

// When a held-finger notification is sent: before the dragged objects move, or after.
enum class EVENT_SENDING_POSITION : int { update_start = 0, update_end = 1 };

class ITouchController {
 public:
  virtual ~ITouchController() = default;
  // Touches that began this frame; how many objects received a down event.
  virtual void OnTouchSimple_Down(const std::vector<engine::Touch>& /*touches*/, int /*objectDownCount*/) {}
  // Touches that ended this frame; how many objects were released inside and outside.
  virtual void OnTouchSimple_Up(const std::vector<engine::Touch>& /*touches*/, int /*objectUpCount*/,
                                int /*objectUpOutsideCount*/) {}
  // Touches still down (moved or held still); how many movable objects they drag and fixed objects they hold.
  virtual void OnTouchSimple_DownUpdate(const std::vector<engine::Touch>& /*touches*/, int /*objectMoveCount*/,
                                        int /*objectTouchDownCount*/,
                                        EVENT_SENDING_POSITION /*evendSendingPosition*/) {}
  // The objects that were just pressed / released inside.
  virtual void OnTouch_Down(const std::vector<TouchController_TouchesStruct>& /*list_obj*/) {}
  virtual void OnTouch_Up(const std::vector<TouchController_TouchesStruct>& /*list_obj*/) {}
};

}  // namespace touch
