// The moving part of a drag-to-scroll list: the transform that moves and two markers at its top-right and
// bottom-left corners, which the scroller compares with the visible area's. A list's own content derives from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace toolkit {

class UIScroll_Content : public engine::Component {
 public:
  // Scene data.
  engine::Transform* _transform = nullptr;
  engine::Transform* contentPointTR = nullptr;
  engine::Transform* contentPointBL = nullptr;

  virtual void Init_Virtual() {}
};

}  // namespace toolkit
