// The one dispatcher of touches. Once a frame (after the objects' updates) it reads the device's touches,
// sorts them into began, moved (a finger held still counts as moved, every frame) and ended, and delivers
// them to the registered touch objects (hit test, attach, drag, depth rule, tag locks, down/up/move/stay
// events) and to the whole-screen receivers, with how many objects each touch affected.
//
// Threads: every change of the registration list is applied by a worker thread under the list's lock, in
// the order requested; the caller never waits. The frame passes take the same lock while they walk the list
// and release it before the depth rule and before every notification. Everything else is main-thread only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "touch/ITouchController.h"
#include "touch/TouchController_ObjectSort.h"
#include "touch/TouchTypes.h"

namespace touch {

class TouchObject;

struct TouchController_EventStruct {
  ITouchController* eventReceiver = nullptr;
  bool isReceiveEnable = true;  // a disabled receiver is skipped by every notification
};

class TouchController final : public engine::Component {
 public:
  using EVENT_SENDING_POSITION = touch::EVENT_SENDING_POSITION;
  // Only the first four are performed; the other two are accepted and do nothing.
  enum class LIST_OPERATION_TYPE : int {
    add_object = 0,
    remove_object = 1,
    remove_object_bytag = 2,
    clear_all = 3,
    objects_lock = 4,
    reset_all_touches = 5,
  };

  static TouchController* instance;

  // Scene data.
  bool isUseMultitouch = true;                                 // false: only the device's first touch
  engine::Ref<TouchController_ObjectSort> script_ObjectSort;  // the depth rule; none: every object hit

  bool isWatchEnable = true;  // false: the loop runs but reads no touches
  std::vector<TouchController_EventStruct> list_EventStruct;
  // One record per finger ever seen, through the interface camera and through the main camera.
  std::deque<TouchStruct> list_SimpleTouchStructGUI;
  std::deque<TouchStruct> list_SimpleTouchStructMAIN;
  std::vector<TOUCH_OBJECT_TAG> list_LockObjectTag;  // tags whose objects cannot be newly pressed

  ~TouchController() override;

  // Makes this the instance and switches the loop on.
  void Init();
  // Switches the per-frame loop (and the controller's object) on or off.
  void SetActive(bool _isActive);

  void AddEventReceiver(ITouchController* e);
  void RemoveEventReceiver(ITouchController* e);
  void EnableEventReceiver(ITouchController* e, bool flag);

  // Registration. Each call is applied later by the list worker, in call order.
  void AddObject(TouchObject* obj);
  void RemoveObject(TouchObject* obj);
  void RemoveObjects(TOUCH_OBJECT_TAG objTag);  // `all` removes only objects tagged `all`
  void RemoveAllObjects();
  // Registers an object that starts out held by fingers already down (a tool taken from a panel).
  void AddObjectWithTouch(TouchObject* obj, const std::vector<engine::Touch>& touches);

  // Locked tags cannot be newly pressed; fingers already on their objects keep working. `all` stands for
  // def, popup and ui.
  void LockWatchObject(TOUCH_OBJECT_TAG objectTag, bool flag);
  bool CheckLockWatchObject(TOUCH_OBJECT_TAG objectTag) const;

  // The interface-camera record of a finger, down or not; null for a finger never seen.
  TouchStruct* GetSimpleTouchStruct(int fingerID);
  // Lets go of every finger on every registered object but one: they are released far off screen, so the
  // objects hear up-outside. Runs on focus loss with no exception.
  void TouchesResetAll(TouchObject* objectExcept);
  int GetTouchesCount() const;
  bool IsWatchEnable() const { return isWatchEnable; }

  // The registered objects as the list stands now (taken under the lock).
  std::vector<TouchObject*> GetWatchTouchObjects();
  // Blocks until every list change requested so far has been applied. For tests and tools; the game never
  // waits for the worker.
  void WaitListOperations();

  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  friend class TouchObject;
  struct ListOperation {
    LIST_OPERATION_TYPE type;
    TouchObject* obj;  // nulled if the object dies before the change is applied
    TOUCH_OBJECT_TAG tag;
  };

  // Called by a dying touch object: out of the list and out of the pending changes, at once.
  void ForgetObject(TouchObject* obj);
  void QueueListOperation(LIST_OPERATION_TYPE type, TouchObject* obj, TOUCH_OBJECT_TAG tag);
  void RunListWorker();
  void ApplyListOperation(const ListOperation& op);  // under the list lock
  void StopListWorker();

  void CollectTouches(std::vector<engine::Touch>& began, std::vector<engine::Touch>& moved,
                      std::vector<engine::Touch>& ended) const;
  void UpdateSimpleRecords(const std::vector<engine::Touch>& touches);
  void TouchesBegan(const std::vector<engine::Touch>& began);
  void TouchesMoved(const std::vector<engine::Touch>& moved);
  // `objectExcept` is left out (the object a cancel spares).
  void TouchesEnded(const std::vector<engine::Touch>& ended, const TouchObject* objectExcept = nullptr);
  void NotifyDown(const std::vector<TouchController_TouchesStruct>& list);
  void NotifyUp(const std::vector<TouchController_TouchesStruct>& list);
  void NotifyUpOutside(const std::vector<TouchController_TouchesStruct>& list);
  template <class F>
  void ForEachReceiver(F&& f);

  // Registered objects in registration order. Guarded by m_listLock: only the worker changes it, only the
  // main thread's passes read it.
  std::vector<TouchObject*> list_WatchTouchObject;
  std::mutex m_listLock;

  // Pending changes, guarded by m_queueLock. Lock order: m_listLock before m_queueLock.
  std::mutex m_queueLock;
  std::condition_variable m_queueChanged;
  std::deque<ListOperation> m_pendingOperations;
  uint64_t m_requestedOperations = 0;
  uint64_t m_appliedOperations = 0;
  bool m_stopWorker = false;
  std::thread m_worker;
};

}  // namespace touch
