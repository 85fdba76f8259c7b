/*
 * Computes an object's shown and hidden places and puts it at one of them. GetPos() does the work:
 * it takes the camera view and the reach of the measured box, then replaces the coordinates that
 * the margin type anchors, or in local mode just shifts the local position. The shown place is
 * computed first because the hidden one starts from it, and both before the object is moved.
 */
#include "toolkit/ObjectPosition.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "service/ads/ZerurEru.h"
#include "view/CameraController.h"

namespace toolkit {

using engine::Vector3;

namespace {

// The view the places are anchored to: the centre from the chosen camera's transform, the size from the
// main camera (the interface camera shows the same extent).
struct View {
  Vector3 centre;
  float width = 0, height = 0;
  float left() const { return centre.x - width / 2; }
  float right() const { return centre.x + width / 2; }
  float bottom() const { return centre.y - height / 2; }
  float top() const { return centre.y + height / 2; }
};

View CurrentView(ObjectPosition::CAMERA_TYPE cameraType) {
  View view;
  shell::CameraController* cc = shell::CameraController::instance;
  engine::Camera* main = cc && cc->mainCamera ? cc->mainCamera : engine::Camera::main();
  engine::Transform* mainTransform = cc && cc->mainCameraTransform ? cc->mainCameraTransform
                                     : main                        ? main->transform()
                                                                   : nullptr;
  engine::Transform* guiTransform = cc ? cc->guiCameraTransform : nullptr;
  // The interface camera is used only if its transform exists; otherwise the main camera's stands
  // in. With neither, the centre keeps its default.
  engine::Transform* at = cameraType == ObjectPosition::CAMERA_TYPE::main || !guiTransform ? mainTransform
                                                                                           : guiTransform;
  if (at) view.centre = at->position();
  if (main) {
    // Measured live rather than kept: the screen may turn between levels.
    view.height = 2 * main->orthographicSize;
    // orthographicSize is half the height: a size of 5 and an aspect of 0.5 give a view 10 high
    // and 5 wide. Without a camera both stay 0 and the edges fall together at the centre.
    view.width = main->aspect() * view.height;
  }
  return view;
}

// How far the measured box reaches from the object's pivot to each side (all >= 0 for a pivot inside it).
struct Reach {
  float left = 0, right = 0, down = 0, up = 0;
};

Reach ReachOf(shell::objectSizeGetter* size) {
  // No measured box means no reach, so the pivot itself is what gets anchored.
  if (!size) return {};
  // The distances run from the box's edge to the pivot, so those to the right and top edges come
  // out negative and are negated. A box 2 wide with a centred pivot gives 1 on both sides.
  return {size->GetLocalDistance(-1, 0).x, -size->GetLocalDistance(1, 0).x, size->GetLocalDistance(0, -1).y,
          -size->GetLocalDistance(0, 1).y};
}

}  // namespace

std::function<float()> ObjectPosition::bannerHeightSource;

float ObjectPosition::BannerGetHeight() {
  if (bannerHeightSource) return bannerHeightSource();
  service::IZerurEru* ads = service::ZerurEru::_this();
  return ads ? ads->BannerGetHeight() : 0.0f;
}

engine::Transform* ObjectPosition::Transform() const { return _transform ? _transform.get() : transform(); }

void ObjectPosition::Init() {
  // Both places are read off the transform before it is moved. In local mode each adds its offset
  // to the current local position, so placing the object in between would add one offset on top of
  // the other.
  CalculateShowPos();
  CalculateHidePos();
  if (startVisibleType == VISIBLE_TYPE::hide)
    SetHidePos();
  else
    SetShowPos();
}

void ObjectPosition::CalculateShowPos() {
  showPos = GetPos(showMarginType, VISIBLE_TYPE::show, Transform()->position());
}

void ObjectPosition::CalculateHidePos() { hidePos = GetPos(hideMarginType, VISIBLE_TYPE::hide, showPos); }

void ObjectPosition::SetShowPos() { Place(showPos); }
void ObjectPosition::SetHidePos() { Place(hidePos); }

void ObjectPosition::Place(Vector3 pos) {
  if (isLocal)
    Transform()->SetLocalPosition(pos);
  else
    Transform()->SetPosition(pos);
}

Vector3 ObjectPosition::GetPos(MARGIN_TYPE type, VISIBLE_TYPE visibleType, Vector3 position) {
  const bool show = visibleType == VISIBLE_TYPE::show;
  const engine::Vector2 offset = show ? showOffset : hideOffset;
  if (isLocal) {
    const Vector3 local = Transform()->localPosition();
    // `position` is not used here: the hidden place is shifted from the current local position,
    // not from showPos.
    return {local.x + offset.x, local.y + offset.y, 0};
  }
  const View view = CurrentView(useCameraType);
  const Reach reach = ReachOf(script_objectSizeGetter.get());
  // At an edge a positive offset moves the shown place inwards and the hidden place further out;
  // for Center it is a plain shift.
  const float ox = offset.x, oy = offset.y;
  Vector3 p = position;
  // With the view's left edge at -5, a reach of 1 each way and an offset of 0.5, the shown x is
  // -3.5 and the hidden x is -6.5, which puts the box's right edge at -5.5.
  auto left = [&] { p.x = show ? view.left() + reach.left + ox : view.left() - reach.right - ox; };
  auto right = [&] { p.x = show ? view.right() - reach.left - ox : view.right() + reach.right + ox; };
  auto top = [&] { p.y = show ? view.top() - reach.down - oy : view.top() + reach.up + oy; };
  // Only the shown place is lifted by the banner. In a view 20 high with its bottom at -10, a
  // share of 0.1 adds 2 units, so a box reaching 1 down sits at -7 with no offset, its lower edge
  // level with the banner's top.
  auto bottom = [&] {
    // The banner is reported as a share of the screen height; the view height turns it into world units.
    p.y = show ? view.bottom() + reach.down + oy + BannerGetHeight() * view.height
               : view.bottom() - reach.up - oy;
  };
  // A single edge changes one axis and keeps the other from `position`; a corner sets both. None
  // returns `position` as it came, without the offset.
  switch (type) {
    case MARGIN_TYPE::Left: left(); break;
    case MARGIN_TYPE::Right: right(); break;
    case MARGIN_TYPE::Top: top(); break;
    case MARGIN_TYPE::Bottom: bottom(); break;
    case MARGIN_TYPE::Top_left: top(); left(); break;
    case MARGIN_TYPE::Top_right: top(); right(); break;
    case MARGIN_TYPE::Bottom_left: bottom(); left(); break;
    case MARGIN_TYPE::Bottom_right: bottom(); right(); break;
    case MARGIN_TYPE::Center: p.x = view.centre.x + ox; p.y = view.centre.y + oy; break;
    default: break;
  }
  return p;
}

}  // namespace toolkit
