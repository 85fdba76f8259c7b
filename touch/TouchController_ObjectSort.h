// The depth rule for objects that overlap under one finger: every object gets the finger, the front-most one
// (smallest world z) wins it, or the one nearest to where the finger went down wins it. Losers are let go of
// before they hear anything.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "touch/TouchTypes.h"

namespace touch {

// The current winner of one finger while the rule runs.
struct TouchController_SortStruct {
  TouchController_TouchesStruct* touchesStruct = nullptr;
  float mindist = engine::Mathf::Infinity;
  TouchController_SortStruct() = default;
  TouchController_SortStruct(TouchController_TouchesStruct* s, float d) : touchesStruct(s), mindist(d) {}
  void UpdateValue(TouchController_TouchesStruct* s, float d) {
    touchesStruct = s;
    mindist = d;
  }
};

class TouchController_ObjectSort : public engine::Component {
 public:
  enum class OBJECT_RETURN_MODE : int { all = 0, z_order_front = 1, distance_min = 2 };

  // Scene data.
  OBJECT_RETURN_MODE objectReturnMode = OBJECT_RETURN_MODE::all;

  virtual void OnTouch_Move(engine::Vector3 /*prevPos*/, engine::Vector3 /*curPos*/) {}
  virtual void OnTouch_End_ListSort(std::vector<TouchController_TouchesStruct>& /*list_touchup*/,
                                    std::vector<TouchController_TouchesStruct>& /*list_touchupoutside*/) {}
  // Leaves in the pass list only the winners, each with only the finger it won.
  virtual void OnTouch_Began_ListSort(std::vector<TouchController_TouchesStruct>& list_TouchesStruct);
};

}  // namespace touch
