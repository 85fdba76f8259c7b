// The motion of a drag-to-scroll list along one axis. The content follows the finger in steps of at most
// steepUpdate; pulled past an end it moves ever more slowly (down to a quarter of the finger's movement) and stops
// once it is extraScrollLen past; released, it glides on with a shift per frame that falls to zero, then springs
// back to its end if it is beyond one. Moving the content by a shift d subtracts d from its position. Once a drag
// has moved it by more than 0.01 every finger on a touch object is cancelled, so buttons in the list do not fire
// at the end of a drag, while a tap still does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "touch/TouchTypes.h"

namespace toolkit {

class UIScroll_Controller;
class UIScroll_Content;

class UIScroll_Scroller : public engine::Component {
 public:
  enum class SCROLL_DIRECTION : int { horisontal = 0, verticl = 1 };

  // Scene data.
  SCROLL_DIRECTION scrollDirection = SCROLL_DIRECTION::verticl;
  float steepUpdate = 0.01f;     // the largest single movement step, world units
  float extraScrollLen = 0.5f;   // the largest over-scroll, world units
  float autoScrollSpeed = 1.0f;  // the release shift's length over this is the glide's duration
  float backScrollSpeed = 0.5f;  // spring-back speed, world units a second

  UIScroll_Controller* sController = nullptr;
  UIScroll_Content* sContent = nullptr;
  float scrollLen = 0;  // path moved since the finger went down
  bool isScrollingStart = false;

  void Init(UIScroll_Controller* _sController);

  void OnTouch_Down(const touch::PositionStruct& curPosStruct);
  void OnTouch_Update(const touch::PositionStruct& curShiftStruct);
  void OnTouch_Up(const touch::PositionStruct& curShiftStruct);

  // The next step of `total` along the axis (the rest stays in `total`).
  engine::Vector3 GetShift(engine::Vector3& total) const;
  // How far past an end the content would be after a step d: positive for a gap at the top (right) end,
  // negative for one at the bottom (left) end, 0 while it covers the area.
  float GetExtraScroll(engine::Vector3 d) const;
  // 1 while the content covers the area, falling to 0.25 as the over-scroll grows, 0 at extraScrollLen.
  float GetDampingKoeff(engine::Vector3 d) const;
  // Moves the content by `total` in damped steps; the last factor, 0 when it stopped at the over-scroll limit.
  float SteepUpdate(engine::Vector3 total);

 private:
  engine::Routine GlideRoutine(engine::Vector3 v);
  engine::Routine SpringBackRoutine(float e);
  float Along(engine::Vector3 v) const;
  void MoveContent(engine::Vector3 d);
};

}  // namespace toolkit
