// The entry point of a drag-to-scroll list: the area where a drag may start, the visible area's corner markers,
// and the scroller and content it ties together. It does not register with the touch controller: the owning
// level's whole-screen receiver forwards the finger to it (down with the finger's world position, then each
// movement and the release as difference records).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "touch/ITouchObject.h"
#include "touch/TouchTypes.h"

namespace toolkit {

class UIScroll_Scroller;
class UIScroll_Content;

class UIScroll_Controller : public engine::Component, public touch::ITouchObject_Up, public touch::ITouchObject_Update {
 public:
  // Scene data.
  engine::Transform* areaBorderTR = nullptr;
  engine::Transform* areaBorderBL = nullptr;
  engine::Ref<engine::BoxCollider2D> colliderTouchArea;
  engine::Ref<UIScroll_Scroller> sScroller;
  engine::Ref<UIScroll_Content> sContent;

  bool isTouchDown = false;  // a drag that began in the area is in progress

  void Init();
  void OnTouchSimple_Down(const touch::PositionStruct& curPosStruct);
  void OnTouchSimple_DownUpdate(const touch::PositionStruct& curPosStruct);
  void OnTouchSimple_UpUniversal(const touch::PositionStruct& curPosStruct);

  // A content object moved by the touch controller goes where the finger puts it; releases mean nothing here.
  void OnTouch_Up(touch::TouchObject*, const std::vector<engine::Touch>&) override {}
  void OnTouch_UpOutside(touch::TouchObject*, const std::vector<engine::Touch>&) override {}
  void OnTouch_UpUniversal(touch::TouchObject*, const std::vector<engine::Touch>&) override {}
  void OnTouch_DownMove_Update(touch::TouchObject*, const std::vector<engine::Touch>&) override {}
  void OnTouch_DownStay_Update(touch::TouchObject*, const std::vector<engine::Touch>&) override {}
  engine::Vector3 OnTouch_DownPosition(touch::TouchObject*, engine::Vector3 newWorldPos) override { return newWorldPos; }
};

}  // namespace toolkit
