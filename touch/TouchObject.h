// Makes a scene object touchable: its hit area (sprites, colliders or measured boxes), the camera that maps
// touches onto it, its tag group, whether fingers drag it and where it goes when let go. It keeps one record
// per finger that has touched it and fans every event out to its receivers, then to its plain callbacks.
// The touch controller does the per-frame work and calls the operations below, all on the main thread.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "view/objectSizeGetter.h"
#include "touch/ITouchObject.h"
#include "touch/TouchTypes.h"

namespace engine {
class Camera;
}

namespace touch {

class TouchController;
class TouchObject_Lifter;

class TouchObject : public engine::Component {
 public:
  enum class TOUCH_REGESTRATION_TYPE : int {
    none = 0,
    spriteRenderer = 1,
    collider2D = 2,
    objectSize = 3,
    list_spriteRenderer = 4,
    list_collider2D = 5,
    list_objectSize = 6,
  };
  enum class CAMERA_USING_TYPE : int { Main = 0, UI = 1 };
  enum class COORDINATE_USING_TYPE : int { viewportPoint = 0, worldPoint = 1, screenPoint = 2 };
  enum class ENDED_EVENT_TYPE : int { none = 0, start_pos = 1, start_z_order = 2 };

  using actionTouchObject = std::function<void(TouchObject* touchObject, const std::vector<engine::Touch>& touches)>;

  ~TouchObject() override;

  // Plain callbacks, raised after the interface receivers.
  actionTouchObject OnTouchObject_TouchDown, OnTouchObject_TouchUp, OnTouchObject_TouchUpOutside,
      OnTouchObject_TouchUpUniversal, OnTouchObject_DownMove_Update, OnTouchObject_DownStay_Update;

  // Scene data.
  engine::Ref<engine::Transform> _transform;     // this object's own transform when unset
  engine::GameObject* objectEventReceiver = nullptr;  // whose components receive the events (see Init)
  engine::Component* parentComponent = nullptr;        // kept for the owner; not read here
  // Atomic because the controller's list worker reads it when it removes objects by tag.
  std::atomic<TOUCH_OBJECT_TAG> touchObjectTag{TOUCH_OBJECT_TAG::def};
  void SetTouchObjectTag(TOUCH_OBJECT_TAG tag) { touchObjectTag = tag; }  // for templates
  TOUCH_REGESTRATION_TYPE touchRegType = TOUCH_REGESTRATION_TYPE::none;
  CAMERA_USING_TYPE cameraUsingType = CAMERA_USING_TYPE::Main;
  bool isCanMove = false;
  engine::Ref<engine::SpriteRenderer> selfSpriteRenderer;
  engine::Ref<engine::Collider2D> selfCollider2D;
  engine::Ref<shell::objectSizeGetter> selfSizeGetter;
  std::vector<engine::Ref<engine::SpriteRenderer>> list_SelfSpriteRenderer;
  std::vector<engine::Ref<engine::Collider2D>> list_SelfCollider2D;
  std::vector<engine::Ref<shell::objectSizeGetter>> list_SelfSizeGetter;
  COORDINATE_USING_TYPE moveCoordUsing = COORDINATE_USING_TYPE::worldPoint;
  engine::Ref<engine::Transform> moveTransform;  // `_transform` when unset (see MoveTransform)
  ENDED_EVENT_TYPE endedEventType = ENDED_EVENT_TYPE::none;
  engine::Ref<TouchObject_Lifter> script_Lifter;
  float objectMoveZOrder = -50;  // world z while held, so a lifted object is drawn in front

  // Resolved by Init() from objectEventReceiver unless set beforehand.
  ITouchObject_Down* eventReceiverDown = nullptr;
  ITouchObject_Up* eventReceiverUp = nullptr;
  ITouchObject_Update* eventReceiverUpdate = nullptr;

  // One record per finger that ever touched the object (a deque: records keep their place as others are added).
  std::deque<TouchStruct> list_TouchStruct;

  // Each receiver still unset takes the first component of objectEventReceiver that implements its interface.
  void Init();

  engine::Transform* Transform() const;
  engine::Transform* MoveTransform();
  // The interface camera for CAMERA_USING_TYPE::UI, the main camera otherwise; null when there is none.
  engine::Camera* WatchCamera() const;

  // Whether the screen point lies on the hit area.
  bool CheckContainsPos(engine::Vector3 screenTouchPos) const;
  // Records where a finger is; Began also notes where it went down and where the object was.
  TouchStruct& SetTouchPosition(engine::Vector3 screenPos, int fingerID, engine::TouchPhase phase);
  // The first record of the finger (only a down one when onlyTouches); null if there is none.
  TouchStruct* GetTouchStruct(int fingerID, bool onlyTouches);
  std::vector<int> GetTouchesFingerID() const;
  void SetTouchEnd(int fingerID);

  bool IsLockToCheck() const { return isLockToCheck; }
  // Stores the flag (either value) and lets go of every finger on the object.
  void SetLockToCheck(bool value);

  // Lets go of every finger and raises up-outside with one Ended record per finger (position zero),
  // even when no finger held the object.
  void SetTouchUpOutsideManual();
  // x-y distance from where the finger went down to the object's reference point; Infinity when the
  // finger is not down on the object.
  float GetStartTouchDistance(int fingerID);

  // The dragged position: the move transform's, shifted in the move space (no shift: where it is), at z
  // objectMoveZOrder.
  engine::Vector3 GetMovePosition(const PositionStruct* shiftStruct);
  void UpdateMovePosition(engine::Vector3 newWorldPos);
  // The drag target after the update receiver has had its say.
  engine::Vector3 OnTouch_EventDownPosition(engine::Vector3 newWorldPos);

  // The world z of the object (the depth rule compares it).
  virtual float GetZOrder() const;

  void OnTouch_EventDown(const std::vector<engine::Touch>& touches);
  void OnTouch_EventUp(const std::vector<engine::Touch>& touches);
  void OnTouch_EventUpOutside(const std::vector<engine::Touch>& touches);
  // Runs the release action of a movable object first.
  void OnTouch_EventUpUniversal(const std::vector<engine::Touch>& touches);
  void OnTouch_EventMove_DownUpdate(const std::vector<engine::Touch>& touches);
  void OnTouch_EventDown_StayUpdate(const std::vector<engine::Touch>& touches);

 private:
  friend class TouchController;
  void ReleaseAction(const std::vector<engine::Touch>& touches);

  bool isLockToCheck = false;
  // The controller this object was handed to; it is told at once when the object dies.
  engine::Ref<TouchController> m_controller;
};

}  // namespace touch
