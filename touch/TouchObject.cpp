/*
 * Decides whether a screen point hits an object, keeps a record per finger on it and moves it
 * while it is dragged. The controller drives it: CheckContainsPos tests a press, SetTouchPosition
 * opens or updates the finger's record, GetMovePosition turns a shift into a new place, and the
 * event methods pass each step to the receiver interfaces and then to the callbacks. A record's
 * isTouches flag says whether the finger still holds the object; the record itself outlives the
 * release, because ReleaseAction reads the start position from it.
 */
#include "touch/TouchObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "view/CameraController.h"
#include "touch/TouchController.h"
#include "touch/TouchObject_Lifter.h"

namespace touch {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

bool IsLive(const engine::Component* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy(); }

bool HitsSprite(const engine::SpriteRenderer* r, Vector3 w) {
  // In Sliced mode a renderer can be hit without a sprite, by its bounds alone; in other modes a
  // missing sprite means no hit.
  if (!IsLive(r) || (!r->sprite && r->drawMode != engine::SpriteDrawMode::Sliced)) return false;
  const engine::Bounds b = r->bounds();
  if (b.size().x == 0 || b.size().y == 0) return false;
  // The point borrows the z of the bounds' centre, so only x and y decide.
  return b.Contains({w.x, w.y, b.center.z});
}

bool HitsSizeGetter(shell::objectSizeGetter* g, Vector3 w) { return IsLive(g) && g->GetObjectRect().Contains(w.xy()); }

}  // namespace

TouchObject::~TouchObject() {
  // Out of the controller's list (and its pending changes) before the object is gone.
  if (TouchController* c = m_controller.get()) c->ForgetObject(this);
}

void TouchObject::Init() {
  if (!objectEventReceiver) return;
  for (const auto& c : objectEventReceiver->components()) {
    if (c->IsDestroying()) continue;
    // The first component that implements an interface gets it, and one component may serve all
    // three. Pointers already set are kept, so registering the object again does not replace them.
    if (!eventReceiverDown) eventReceiverDown = dynamic_cast<ITouchObject_Down*>(c.get());
    if (!eventReceiverUp) eventReceiverUp = dynamic_cast<ITouchObject_Up*>(c.get());
    if (!eventReceiverUpdate) eventReceiverUpdate = dynamic_cast<ITouchObject_Update*>(c.get());
  }
}

engine::Transform* TouchObject::Transform() const {
  if (engine::Transform* t = _transform.get()) return t;
  return transform();
}

engine::Transform* TouchObject::MoveTransform() {
  // Without an assigned moveTransform the object drags itself; the choice is stored on first use.
  if (!moveTransform) moveTransform = Transform();
  return moveTransform.get();
}

engine::Camera* TouchObject::WatchCamera() const {
  shell::CameraController* cameras = shell::CameraController::instance;
  if (cameraUsingType == CAMERA_USING_TYPE::UI) return cameras ? cameras->GuiCamera() : engine::Camera::main();
  return cameras && cameras->mainCamera ? cameras->mainCamera : engine::Camera::main();
}

bool TouchObject::CheckContainsPos(Vector3 screenTouchPos) const {
  const engine::Camera* camera = WatchCamera();
  if (!camera) return false;
  const Vector3 w = camera->ScreenToWorldPoint({screenTouchPos.x, screenTouchPos.y, 0});

  // The colliders along the camera's ray through the point; for an orthographic camera looking straight
  // along z, the colliders under the point.
  auto colliderHits = [&] {
    // Only the collider cases call this, so the other types cost no ray cast.
    const Vector3 forward = camera->transform()->TransformDirection(Vector3::forward());
    std::vector<engine::Collider2D*> out;
    for (const auto& hit : engine::Physics2D::RaycastAll(w.xy(), forward.xy())) out.push_back(hit.collider);
    return out;
  };
  auto hitsCollider = [](const engine::Collider2D* c, const std::vector<engine::Collider2D*>& hits) {
    return IsLive(c) && std::find(hits.begin(), hits.end(), c) != hits.end();
  };

  switch (touchRegType) {
    case TOUCH_REGESTRATION_TYPE::none: return false;
    case TOUCH_REGESTRATION_TYPE::spriteRenderer: return HitsSprite(selfSpriteRenderer.get(), w);
    case TOUCH_REGESTRATION_TYPE::collider2D:
      // The live test comes first to spare the ray cast for a disabled or missing collider.
      return IsLive(selfCollider2D.get()) && hitsCollider(selfCollider2D.get(), colliderHits());
    case TOUCH_REGESTRATION_TYPE::objectSize: return HitsSizeGetter(selfSizeGetter.get(), w);
    case TOUCH_REGESTRATION_TYPE::list_spriteRenderer:
      return std::any_of(list_SelfSpriteRenderer.begin(), list_SelfSpriteRenderer.end(),
                         [&](const auto& r) { return HitsSprite(r.get(), w); });
    case TOUCH_REGESTRATION_TYPE::list_collider2D: {
      // One cast serves the whole list. Its result holds the colliders along the ray, so one lying
      // behind another still counts as hit.
      const auto hits = colliderHits();
      return std::any_of(list_SelfCollider2D.begin(), list_SelfCollider2D.end(),
                         [&](const auto& c) { return hitsCollider(c.get(), hits); });
    }
    case TOUCH_REGESTRATION_TYPE::list_objectSize:
      return std::any_of(list_SelfSizeGetter.begin(), list_SelfSizeGetter.end(),
                         [&](const auto& g) { return HitsSizeGetter(g.get(), w); });
  }
  return false;
}

TouchStruct& TouchObject::SetTouchPosition(Vector3 screenPos, int fingerID, TouchPhase phase) {
  TouchStruct* record = GetTouchStruct(fingerID, false);
  if (!record) {
    list_TouchStruct.push_back(TouchStruct{});
    record = &list_TouchStruct.back();
    record->fingerID = fingerID;
  }
  const engine::Camera* camera = WatchCamera();
  // A press resets the record: the previous point equals the current one, so the first shift is
  // measured from the press, and the start position is where the object stands now. The controller
  // changes the object's depth only after this call, so the resting z is what gets stored.
  if (phase == TouchPhase::Began) {
    record->touchDownPositionStruct.SetScreenPos(screenPos, camera);
    record->prevPositionStruct.SetScreenPos(screenPos, camera);
    record->startPositionStruct.SetWorldPos(MoveTransform()->position(), camera);
  } else {
    // The last point becomes the previous one: with x at 100 and a new x of 130, the drag shift is
    // 30. Calling this twice for one touch in a frame would reduce the shift to 0.
    record->prevPositionStruct = record->curPositionStruct;
  }
  record->curPositionStruct.SetScreenPos(screenPos, camera);
  // A release only clears the flag; the record stays for ReleaseAction and for the finger's next
  // press.
  record->isTouches = phase != TouchPhase::Ended;
  return *record;
}

TouchStruct* TouchObject::GetTouchStruct(int fingerID, bool onlyTouches) {
  for (TouchStruct& t : list_TouchStruct)
    if (t.fingerID == fingerID && (!onlyTouches || t.isTouches)) return &t;
  return nullptr;
}

std::vector<int> TouchObject::GetTouchesFingerID() const {
  std::vector<int> out;
  for (const TouchStruct& t : list_TouchStruct)
    if (t.isTouches) out.push_back(t.fingerID);
  return out;
}

void TouchObject::SetTouchEnd(int fingerID) {
  // Lets go silently: no up event is sent and the object is not moved. The depth rule uses this
  // for fingers an object has lost.
  if (TouchStruct* t = GetTouchStruct(fingerID, false)) t->isTouches = false;
}

void TouchObject::SetLockToCheck(bool value) {
  isLockToCheck = value;
  // Locking and unlocking both drop the held fingers without events. A finger still down after an
  // unlock is therefore ignored until it presses again.
  for (TouchStruct& t : list_TouchStruct) t.isTouches = false;
}

void TouchObject::SetTouchUpOutsideManual() {
  std::vector<Touch> released;
  for (TouchStruct& t : list_TouchStruct) {
    if (!t.isTouches) continue;
    // Cleared before the handlers run, so the controller skips the finger's real release later and
    // the object does not hear it twice.
    t.isTouches = false;
    Touch touch;
    touch.fingerId = t.fingerID;
    touch.phase = TouchPhase::Ended;
    released.push_back(touch);
  }
  // Only the outside event is sent, even with an empty list. OnTouch_EventUpUniversal is not
  // called, so ReleaseAction does not reposition the object. The touches carry a finger id and a
  // phase, but no position is filled in.
  OnTouch_EventUpOutside(released);
}

float TouchObject::GetStartTouchDistance(int fingerID) {
  const TouchStruct* record = GetTouchStruct(fingerID, true);
  // A finger that does not hold the object is infinitely far, so a finite distance beats it.
  if (!record) return engine::Mathf::Infinity;
  shell::objectSizeGetter* getter = selfSizeGetter.get();
  // Objects hit by their size are measured from the size getter's position, the others from their
  // transform. Depth is left out: a press at (3, 4) with the reference at (0, 0) gives 5.
  const Vector3 reference = touchRegType == TOUCH_REGESTRATION_TYPE::objectSize && getter
                                ? getter->GetObjectPosition(0, 0)
                                : Transform()->position();
  return Vector2::Distance(record->touchDownPositionStruct.WorldPos().xy(), reference.xy());
}

Vector3 TouchObject::GetMovePosition(const PositionStruct* shiftStruct) {
  Vector3 p = MoveTransform()->position();
  const engine::Camera* camera = WatchCamera();
  // Only computes a place; UpdateMovePosition applies it. A null shift keeps x and y, which is how
  // a press changes just the depth.
  if (shiftStruct) {
    switch (moveCoordUsing) {
      case COORDINATE_USING_TYPE::worldPoint:
        p.x += shiftStruct->WorldPos().x;
        p.y += shiftStruct->WorldPos().y;
        break;
      case COORDINATE_USING_TYPE::viewportPoint:
        // The shift is added in viewport units, so the position is converted there and back;
        // without a camera x and y stay as they are.
        if (camera) p = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p) + shiftStruct->ViewPos());
        break;
      case COORDINATE_USING_TYPE::screenPoint:
        if (camera) p = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p) + shiftStruct->ScreenPos());
        break;
    }
  }
  // The z from the conversions is discarded, so a dragged object stays at objectMoveZOrder.
  return {p.x, p.y, objectMoveZOrder};
}

void TouchObject::UpdateMovePosition(Vector3 newWorldPos) { MoveTransform()->SetPosition(newWorldPos); }

Vector3 TouchObject::OnTouch_EventDownPosition(Vector3 newWorldPos) {
  // The receiver's answer replaces the whole position, z included, so it can limit or redirect the
  // drag.
  return eventReceiverUpdate ? eventReceiverUpdate->OnTouch_DownPosition(this, newWorldPos) : newWorldPos;
}

float TouchObject::GetZOrder() const { return Transform()->position().z; }

void TouchObject::OnTouch_EventDown(const std::vector<Touch>& touches) {
  if (eventReceiverDown) eventReceiverDown->OnTouch_Down(this, touches);
  if (OnTouchObject_TouchDown) OnTouchObject_TouchDown(this, touches);
}

void TouchObject::OnTouch_EventUp(const std::vector<Touch>& touches) {
  if (eventReceiverUp) eventReceiverUp->OnTouch_Up(this, touches);
  if (OnTouchObject_TouchUp) OnTouchObject_TouchUp(this, touches);
}

void TouchObject::OnTouch_EventUpOutside(const std::vector<Touch>& touches) {
  if (eventReceiverUp) eventReceiverUp->OnTouch_UpOutside(this, touches);
  if (OnTouchObject_TouchUpOutside) OnTouchObject_TouchUpOutside(this, touches);
}

void TouchObject::OnTouch_EventUpUniversal(const std::vector<Touch>& touches) {
  // The object settles before the handlers are called, so they see its final place and a position
  // they set is not overwritten here.
  if (isCanMove) ReleaseAction(touches);
  if (eventReceiverUp) eventReceiverUp->OnTouch_UpUniversal(this, touches);
  if (OnTouchObject_TouchUpUniversal) OnTouchObject_TouchUpUniversal(this, touches);
}

void TouchObject::OnTouch_EventMove_DownUpdate(const std::vector<Touch>& touches) {
  if (eventReceiverUpdate) eventReceiverUpdate->OnTouch_DownMove_Update(this, touches);
  if (OnTouchObject_DownMove_Update) OnTouchObject_DownMove_Update(this, touches);
}

void TouchObject::OnTouch_EventDown_StayUpdate(const std::vector<Touch>& touches) {
  if (eventReceiverUpdate) eventReceiverUpdate->OnTouch_DownStay_Update(this, touches);
  if (OnTouchObject_DownStay_Update) OnTouchObject_DownStay_Update(this, touches);
}

void TouchObject::ReleaseAction(const std::vector<Touch>& touches) {
  engine::Transform* move = MoveTransform();
  const Vector3 p = move->position();
  Vector3 lift;
  if (TouchObject_Lifter* lifter = script_Lifter.get()) lift = lifter->OnTouch_Up();
  // The record is looked up with onlyTouches false, because the release has already cleared its
  // flag. With several fingers the first one decides the start position; with no touches the
  // object stays where it is, apart from the lift.
  const TouchStruct* record = touches.empty() ? nullptr : GetTouchStruct(touches.front().fingerId, false);
  Vector3 target = p;
  if (record) {
    const Vector3 start = record->startPositionStruct.WorldPos();
    // For an object dropped at (4, 1, -2) that started at (0, 0, 5), start_pos gives (0, 0, 5) and
    // start_z_order gives (4, 1, 5). Other types keep the drop position.
    if (endedEventType == ENDED_EVENT_TYPE::start_pos) target = start;
    if (endedEventType == ENDED_EVENT_TYPE::start_z_order) target = {p.x, p.y, start.z};
  }
  // The lifter's offset is added to the chosen target, so it also applies when the object returns
  // to its start.
  move->SetPosition(target + lift);
}

}  // namespace touch
