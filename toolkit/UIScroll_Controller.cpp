/*
 * Joins a scroller to its content and passes a finger on to it only between a press inside the
 * touch area and the next release.
 */
#include "toolkit/UIScroll_Controller.h"

#include "engine/core/Log.h"
#include "toolkit/UIScroll_Content.h"
#include "toolkit/UIScroll_Scroller.h"

namespace toolkit {

// Sets the same two links as the scroller's own Init, then calls the content's hook; with either
// reference unset it logs and links nothing.
void UIScroll_Controller::Init() {
  if (!sScroller || !sContent) {
    engine::Log::Error("UIScroll_Controller", "Init", gameObject()->name() + ": no scroller or no content");
    return;
  }
  sScroller->sController = this;
  sScroller->sContent = sContent.get();
  sContent->Init_Virtual();
}

void UIScroll_Controller::OnTouchSimple_Down(const touch::PositionStruct& curPosStruct) {
  if (!colliderTouchArea || !sScroller) return;
  const engine::Bounds area = colliderTouchArea->bounds();
  engine::Vector3 point = curPosStruct.WorldPos();
  // The area's own depth replaces the finger's, so Contains decides on x and y alone.
  point.z = area.center.z;
  if (!area.Contains(point)) return;
  isTouchDown = true;
  sScroller->OnTouch_Down(curPosStruct);
}

void UIScroll_Controller::OnTouchSimple_DownUpdate(const touch::PositionStruct& curPosStruct) {
  if (isTouchDown && sScroller) sScroller->OnTouch_Update(curPosStruct);
}

void UIScroll_Controller::OnTouchSimple_UpUniversal(const touch::PositionStruct& curPosStruct) {
  if (!isTouchDown) return;
  isTouchDown = false;
  if (sScroller) sScroller->OnTouch_Up(curPosStruct);
}

}  // namespace toolkit
