/*
 * Turns each frame's device touches into presses, drags and releases of the registered objects.
 * LateUpdate sorts the touches and runs a began, a moved and an ended pass; each refreshes the
 * per-finger records, walks the registration list under its lock and gathers the affected objects
 * into pass lists, which drive the events once the lock is free. The finger record stored on a
 * touch object links the passes: a press opens it, moves follow only open ones and a release
 * closes it. Registration requests wait in a queue for one worker thread, so an object can be hit
 * only after its request is applied.
 */
#include "touch/TouchController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "view/CameraController.h"
#include "touch/TouchObject.h"

namespace touch {

using engine::Touch;
using engine::TouchPhase;

namespace {

engine::Camera* GuiCamera() {
  shell::CameraController* cameras = shell::CameraController::instance;
  return cameras ? cameras->GuiCamera() : engine::Camera::main();
}

// The engine's main camera stands in while there is no CameraController or it has no main camera
// set.
engine::Camera* MainCamera() {
  shell::CameraController* cameras = shell::CameraController::instance;
  return cameras && cameras->mainCamera ? cameras->mainCamera : engine::Camera::main();
}

// The pass entry of an object, appended on the object's first touch.
TouchController_TouchesStruct& EntryFor(std::vector<TouchController_TouchesStruct>& list, TouchObject* obj) {
  // One entry per object, so two fingers on the same object arrive in one event call with both
  // touches. The returned reference holds only until the next append, so callers use it at once.
  for (auto& e : list)
    if (e.touchObject.get() == obj) return e;
  list.push_back({obj, {}});
  return list.back();
}

// Records are found by finger id and reused by later presses with that id; nothing here removes
// them. Appending to a deque leaves its elements in place, so a record pointer handed out earlier
// survives the arrival of new fingers.
void UpdateRecords(std::deque<TouchStruct>& records, const std::vector<Touch>& touches, const engine::Camera* camera) {
  for (const Touch& t : touches) {
    auto it = std::find_if(records.begin(), records.end(), [&](const TouchStruct& r) { return r.fingerID == t.fingerId; });
    TouchStruct* r = nullptr;
    if (it != records.end()) {
      r = &*it;
      r->prevPositionStruct = r->curPositionStruct;
    } else {
      records.push_back(TouchStruct{});
      r = &records.back();
      r->fingerID = t.fingerId;
      r->prevPositionStruct.SetScreenPos(t.position, camera);
    }
    r->curPositionStruct.SetScreenPos(t.position, camera);
    // A new press starts without movement. If finger 0 was lifted at x = 100 and lands at x = 400,
    // the reuse branch has just set the previous position to 100; this makes it 400, so the
    // difference is 0 and not 300.
    if (t.phase == TouchPhase::Began) r->prevPositionStruct = r->curPositionStruct;
    r->isTouches = t.phase != TouchPhase::Ended;
  }
}

}  // namespace

TouchController* TouchController::instance = nullptr;

// The worker uses this object's members, so it has to end before they are destroyed; destroying a
// std::thread that is still joinable would also terminate the program. After OnDestroy there is
// nothing left to join.
TouchController::~TouchController() {
  StopListWorker();
  if (instance == this) instance = nullptr;
}

void TouchController::Init() {
  instance = this;
  SetActive(true);
}

// The loop is this component's LateUpdate, so it runs exactly while the object is active.
void TouchController::SetActive(bool _isActive) { gameObject()->SetActive(_isActive); }

void TouchController::OnDestroy() {
  StopListWorker();
  if (instance == this) instance = nullptr;
}

void TouchController::OnApplicationFocus(bool focused) {
  if (!focused) TouchesResetAll(nullptr);
}

// ---------------------------------------------------------------- receivers

void TouchController::AddEventReceiver(ITouchController* e) {
  // Null and duplicates are ignored. Adding a receiver again does not re-enable one that was
  // switched off.
  if (!e) return;
  for (const auto& s : list_EventStruct)
    if (s.eventReceiver == e) return;
  list_EventStruct.push_back({e, true});
}

void TouchController::RemoveEventReceiver(ITouchController* e) {
  std::erase_if(list_EventStruct, [e](const TouchController_EventStruct& s) { return s.eventReceiver == e; });
}

void TouchController::EnableEventReceiver(ITouchController* e, bool flag) {
  for (auto& s : list_EventStruct)
    if (s.eventReceiver == e) s.isReceiveEnable = flag;
}

template <class F>
void TouchController::ForEachReceiver(F&& f) {
  // A receiver added meanwhile takes part from the next notification on; one removed (it may be gone) or
  // disabled meanwhile is skipped.
  const auto receivers = list_EventStruct;
  // Iterating a copy keeps the loop valid when a callback changes list_EventStruct. The copied
  // pointer is only compared with the live list until it is found there, so a receiver that was
  // removed and then destroyed is not dereferenced.
  for (const auto& s : receivers) {
    const bool stillThere = std::any_of(list_EventStruct.begin(), list_EventStruct.end(), [&](const auto& r) {
      return r.eventReceiver == s.eventReceiver && r.isReceiveEnable;
    });
    if (stillThere) f(*s.eventReceiver);
  }
}

// ---------------------------------------------------------------- registration list and its worker

void TouchController::AddObject(TouchObject* obj) {
  if (!obj) return;
  // The controller link and the event receivers are set at once on the calling thread; only the
  // list entry waits for the worker. The link lets a dying object reach ForgetObject even while
  // its add is still queued.
  obj->m_controller = this;
  obj->Init();
  QueueListOperation(LIST_OPERATION_TYPE::add_object, obj, TOUCH_OBJECT_TAG::none);
}

void TouchController::RemoveObject(TouchObject* obj) {
  if (obj) QueueListOperation(LIST_OPERATION_TYPE::remove_object, obj, TOUCH_OBJECT_TAG::none);
}

void TouchController::RemoveObjects(TOUCH_OBJECT_TAG objTag) {
  QueueListOperation(LIST_OPERATION_TYPE::remove_object_bytag, nullptr, objTag);
}

void TouchController::RemoveAllObjects() {
  QueueListOperation(LIST_OPERATION_TYPE::clear_all, nullptr, TOUCH_OBJECT_TAG::none);
}

void TouchController::QueueListOperation(LIST_OPERATION_TYPE type, TouchObject* obj, TOUCH_OBJECT_TAG tag) {
  std::lock_guard queue(m_queueLock);
  // After a stop, requests are dropped and not counted.
  if (m_stopWorker) return;
  m_pendingOperations.push_back({type, obj, tag});
  ++m_requestedOperations;
  // One worker for the controller's life, started with the first change: a single worker keeps the changes
  // in request order.
  if (!m_worker.joinable()) m_worker = std::thread([this] { RunListWorker(); });
  // The worker and the callers of WaitListOperations sleep on the same condition variable, so
  // waking a single thread could pick the wrong one and leave the change unapplied.
  m_queueChanged.notify_all();
}

void TouchController::RunListWorker() {
  for (;;) {
    {
      // This scope only waits, and gives the queue lock back before the list lock is taken.
      // Keeping it would reverse the lock order and could deadlock with ForgetObject.
      std::unique_lock queue(m_queueLock);
      m_queueChanged.wait(queue, [this] { return m_stopWorker || !m_pendingOperations.empty(); });
      if (m_stopWorker) return;
    }
    // The change is taken off the queue only once the list lock is held, so a dying object (which takes
    // the list lock to forget itself) is either still queued, and nulled, or already in the list.
    std::lock_guard list(m_listLock);
    std::lock_guard queue(m_queueLock);
    // StopListWorker may have emptied the queue while no lock was held, so front() needs this
    // second test; the next round then sees m_stopWorker.
    if (m_pendingOperations.empty()) continue;
    const ListOperation op = m_pendingOperations.front();
    m_pendingOperations.pop_front();
    ApplyListOperation(op);
    // Counted even when the operation changed nothing (a duplicate add, a nulled object), because
    // WaitListOperations compares this with the number requested.
    ++m_appliedOperations;
    m_queueChanged.notify_all();
  }
}

// Runs on the worker with both locks held. The listed pointers can be dereferenced because a dying
// object has to get the list lock in ForgetObject before its members go.
void TouchController::ApplyListOperation(const ListOperation& op) {
  auto& list = list_WatchTouchObject;
  switch (op.type) {
    case LIST_OPERATION_TYPE::add_object:
      if (op.obj && std::find(list.begin(), list.end(), op.obj) == list.end()) list.push_back(op.obj);
      break;
    case LIST_OPERATION_TYPE::remove_object:
      if (op.obj) std::erase(list, op.obj);
      break;
    case LIST_OPERATION_TYPE::remove_object_bytag:
      // Walks backwards so that an erase shifts only entries already examined. The tag is compared
      // as it is now, not as it was when the removal was requested, and it is read on the worker
      // thread, hence the atomic load.
      for (size_t i = list.size(); i-- > 0;)
        if (list[i]->touchObjectTag.load(std::memory_order_relaxed) == op.tag)
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    case LIST_OPERATION_TYPE::clear_all:
      list.clear();
      break;
    case LIST_OPERATION_TYPE::objects_lock:
    case LIST_OPERATION_TYPE::reset_all_touches:
      break;
  }
}

void TouchController::ForgetObject(TouchObject* obj) {
  std::lock_guard list(m_listLock);
  std::erase(list_WatchTouchObject, obj);
  // Queued operations are nulled in place and not erased, so the worker still counts them and
  // WaitListOperations can reach its total. Both locks are held to the end, so the worker cannot
  // carry the pointer from the queue into the list in between.
  std::lock_guard queue(m_queueLock);
  for (ListOperation& op : m_pendingOperations)
    if (op.obj == obj) op.obj = nullptr;
}

void TouchController::StopListWorker() {
  {
    // The flag is not reset here, so a stop is final. Pending changes are discarded, and the
    // notification also frees callers blocked in WaitListOperations.
    std::lock_guard queue(m_queueLock);
    m_stopWorker = true;
    m_pendingOperations.clear();
    m_queueChanged.notify_all();
  }
  // Joined outside the queue lock, because the worker needs that lock to see the flag. The caller
  // must not hold the list lock either, or a worker waiting for it would never finish.
  if (m_worker.joinable()) m_worker.join();
}

void TouchController::WaitListOperations() {
  std::unique_lock queue(m_queueLock);
  m_queueChanged.wait(queue, [this] { return m_stopWorker || m_appliedOperations == m_requestedOperations; });
}

std::vector<TouchObject*> TouchController::GetWatchTouchObjects() {
  // The copy can be walked without the lock, but it does not keep the objects alive or follow
  // later changes.
  std::lock_guard list(m_listLock);
  return list_WatchTouchObject;
}

// ---------------------------------------------------------------- locks, records, cancel

void TouchController::LockWatchObject(TOUCH_OBJECT_TAG objectTag, bool flag) {
  // `all` is expanded and not stored, so this call neither locks objects tagged `all` nor makes
  // CheckLockWatchObject(all) true.
  if (objectTag == TOUCH_OBJECT_TAG::all) {
    for (TOUCH_OBJECT_TAG t : {TOUCH_OBJECT_TAG::def, TOUCH_OBJECT_TAG::popup, TOUCH_OBJECT_TAG::ui})
      LockWatchObject(t, flag);
    return;
  }
  const bool locked = CheckLockWatchObject(objectTag);
  // A lock is a flag, not a count: two locks of one tag are undone by a single unlock.
  if (flag && !locked) list_LockObjectTag.push_back(objectTag);
  if (!flag && locked) std::erase(list_LockObjectTag, objectTag);
}

bool TouchController::CheckLockWatchObject(TOUCH_OBJECT_TAG objectTag) const {
  return std::find(list_LockObjectTag.begin(), list_LockObjectTag.end(), objectTag) != list_LockObjectTag.end();
}

TouchStruct* TouchController::GetSimpleTouchStruct(int fingerID) {
  for (TouchStruct& t : list_SimpleTouchStructGUI)
    if (t.fingerID == fingerID) return &t;
  return nullptr;
}

int TouchController::GetTouchesCount() const { return engine::Input::touchCount(); }

void TouchController::AddObjectWithTouch(TouchObject* obj, const std::vector<Touch>& touches) {
  if (!obj || touches.empty()) return;
  AddObject(obj);
  // The records are opened before the object jumps under the finger, so their start position is
  // the place it came from. In the other order, an object that returns to its start on release
  // would return to the finger's first point.
  for (const Touch& t : touches) obj->SetTouchPosition(t.position, t.fingerId, TouchPhase::Began);
  if (const engine::Camera* camera = MainCamera())
    obj->MoveTransform()->SetPosition(camera->ScreenToWorldPoint({touches.front().position.x, touches.front().position.y, 0}));
  // Called on the object directly, bypassing NotifyDown, so the whole-screen receivers get no
  // OnTouch_Down for it. Moves reach the object once the worker has listed it, since its finger
  // records are already open.
  obj->OnTouch_EventDown(touches);
}

void TouchController::TouchesResetAll(TouchObject* objectExcept) {
  std::vector<Touch> collected;
  {
    std::lock_guard list(m_listLock);
    for (TouchObject* obj : list_WatchTouchObject) {
      if (obj == objectExcept) continue;
      for (int finger : obj->GetTouchesFingerID()) {
        // One finger may hold several overlapping objects. It is collected once, because
        // TouchesEnded offers each touch to every listed object itself.
        if (std::any_of(collected.begin(), collected.end(), [&](const Touch& t) { return t.fingerId == finger; }))
          continue;
        Touch t;
        t.fingerId = finger;
        // Scaling throws the point far outside the view: (540, 960) becomes (5400000, 9600000), so
        // the hit test in TouchesEnded misses and the release counts as outside.
        t.position = obj->GetTouchStruct(finger, true)->curPositionStruct.ScreenPos().xy() * 10000.0f;
        t.phase = TouchPhase::Ended;
        collected.push_back(t);
      }
    }
  }
  // TouchesEnded takes the list lock itself, and std::mutex is not recursive, so the lock above
  // must be released first.
  if (!collected.empty()) TouchesEnded(collected, objectExcept);
}

// ---------------------------------------------------------------- the frame passes

void TouchController::LateUpdate() {
  if (!isWatchEnable) return;
  std::vector<Touch> began, moved, ended;
  CollectTouches(began, moved, ended);
  // When fingers do different things in one frame, presses are delivered before moves and moves
  // before releases.
  if (!began.empty()) TouchesBegan(began);
  if (!moved.empty()) TouchesMoved(moved);
  if (!ended.empty()) TouchesEnded(ended);
}

// The mouse needs no case of its own: the input layer already reports the left button as finger 0.
void TouchController::CollectTouches(std::vector<Touch>& began, std::vector<Touch>& moved,
                                     std::vector<Touch>& ended) const {
  for (Touch t : engine::Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        began.push_back(t);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // Rewriting the phase matters: the records treat a finger as down unless the phase is
        // exactly Ended, so a touch left as Canceled would keep holding its object.
        t.phase = TouchPhase::Ended;
        ended.push_back(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        t.phase = TouchPhase::Moved;
        moved.push_back(t);
        break;
    }
    // Leaves the loop after the first touch in the input layer's list, whatever its phase.
    if (!isUseMultitouch) break;
  }
}

void TouchController::UpdateSimpleRecords(const std::vector<Touch>& touches) {
  UpdateRecords(list_SimpleTouchStructGUI, touches, GuiCamera());
  UpdateRecords(list_SimpleTouchStructMAIN, touches, MainCamera());
}

void TouchController::TouchesBegan(const std::vector<Touch>& began) {
  UpdateSimpleRecords(began);
  std::vector<TouchController_TouchesStruct> pass;
  {
    std::lock_guard list(m_listLock);
    for (TouchObject* obj : list_WatchTouchObject) {
      for (const Touch& t : began) {
        if (obj->IsLockToCheck() || CheckLockWatchObject(obj->touchObjectTag) ||
            !obj->gameObject()->activeInHierarchy() || !obj->CheckContainsPos(t.position))
          continue;
        // Each object hit takes the finger for now, because the depth rule that follows needs an
        // open record with its down point to measure distances. The rule then closes the records
        // of the losers.
        obj->SetTouchPosition(t.position, t.fingerId, t.phase);
        EntryFor(pass, obj).AddTouch(t);
      }
    }
  }
  if (TouchController_ObjectSort* sort = script_ObjectSort.get()) sort->OnTouch_Began_ListSort(pass);
  for (const auto& e : pass) {
    TouchObject* obj = e.touchObject.get();
    // With no shift this changes only the depth. It comes after the sort, which may compare
    // resting z values, and after the start position was recorded: an object at z 5 with
    // objectMoveZOrder -2 goes to -2 while its record keeps 5.
    if (obj && obj->isCanMove) obj->UpdateMovePosition(obj->GetMovePosition(nullptr));
  }
  if (!pass.empty()) NotifyDown(pass);
  // Counted after the sort, so losers are left out. Receivers are told even when the count is 0, a
  // press on empty space.
  const int objectDownCount = static_cast<int>(pass.size());
  ForEachReceiver([&](ITouchController& r) { r.OnTouchSimple_Down(began, objectDownCount); });
}

void TouchController::TouchesMoved(const std::vector<Touch>& moved) {
  UpdateSimpleRecords(moved);
  auto follows = [](TouchObject* obj, const Touch& t) {
    return !obj->IsLockToCheck() && obj->GetTouchStruct(t.fingerId, true) != nullptr;
  };

  // The first walk only collects and writes no records, so update_start receivers know the counts
  // before this pass has moved an object.
  std::vector<TouchController_TouchesStruct> moveList, stayList;
  {
    std::lock_guard list(m_listLock);
    for (TouchObject* obj : list_WatchTouchObject)
      for (const Touch& t : moved)
        if (follows(obj, t)) EntryFor(obj->isCanMove ? moveList : stayList, obj).AddTouch(t);
  }
  const int moveCount = static_cast<int>(moveList.size()), stayCount = static_cast<int>(stayList.size());
  ForEachReceiver([&](ITouchController& r) {
    r.OnTouchSimple_DownUpdate(moved, moveCount, stayCount, EVENT_SENDING_POSITION::update_start);
  });

  {
    std::lock_guard list(m_listLock);
    // Holds are tested again instead of reusing the lists, since an update_start receiver may have
    // released a finger or destroyed an object.
    for (TouchObject* obj : list_WatchTouchObject) {
      std::vector<PositionStruct> shifts;
      for (const Touch& t : moved) {
        if (!follows(obj, t)) continue;
        const TouchStruct& record = obj->SetTouchPosition(t.position, t.fingerId, t.phase);
        if (!obj->isCanMove) continue;
        // The shift is the current point minus the previous one, averaged over the fingers on the
        // object. Shifts of (10, 0) and (0, 0) move it by (5, 0), so a second finger held still
        // halves the drag.
        PositionStruct shift = record.curPositionStruct;
        shift.SetDiff(record.prevPositionStruct);
        shifts.push_back(shift);
      }
      if (shifts.empty()) continue;
      PositionStruct shift;
      shift.SetAverage(shifts);
      obj->UpdateMovePosition(obj->OnTouch_EventDownPosition(obj->GetMovePosition(&shift)));
    }
  }

  // Handlers run after the whole list has moved, so they see the other objects' new positions. The
  // handle is read for each entry because an earlier handler may have destroyed that object.
  for (const auto& e : moveList)
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventMove_DownUpdate(e.touches);
  for (const auto& e : stayList)
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventDown_StayUpdate(e.touches);
  ForEachReceiver([&](ITouchController& r) {
    r.OnTouchSimple_DownUpdate(moved, moveCount, stayCount, EVENT_SENDING_POSITION::update_end);
  });
}

void TouchController::TouchesEnded(const std::vector<Touch>& ended, const TouchObject* objectExcept) {
  UpdateSimpleRecords(ended);
  std::vector<TouchController_TouchesStruct> upList, upOutsideList;
  {
    // Tag locks and activity do not matter here: a finger that holds an object always gets to let go.
    std::lock_guard list(m_listLock);
    for (TouchObject* obj : list_WatchTouchObject) {
      if (obj == objectExcept) continue;
      for (const Touch& t : ended) {
        // The record must still be open here; SetTouchPosition closes it just below, so the same
        // release is not delivered twice.
        if (obj->IsLockToCheck() || !obj->GetTouchStruct(t.fingerId, true)) continue;
        obj->SetTouchPosition(t.position, t.fingerId, TouchPhase::Ended);
        // Sorted finger by finger: an object released by one finger inside and another outside is
        // in both lists and gets OnTouch_EventUpUniversal once from each.
        EntryFor(obj->CheckContainsPos(t.position) ? upList : upOutsideList, obj).AddTouch(t);
      }
    }
  }
  if (!upList.empty()) NotifyUp(upList);
  if (!upOutsideList.empty()) NotifyUpOutside(upOutsideList);
  const int upCount = static_cast<int>(upList.size()), upOutsideCount = static_cast<int>(upOutsideList.size());
  ForEachReceiver([&](ITouchController& r) { r.OnTouchSimple_Up(ended, upCount, upOutsideCount); });
}

void TouchController::NotifyDown(const std::vector<TouchController_TouchesStruct>& list) {
  ForEachReceiver([&](ITouchController& r) { r.OnTouch_Down(list); });
  for (const auto& e : list)
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventDown(e.touches);
}

void TouchController::NotifyUp(const std::vector<TouchController_TouchesStruct>& list) {
  ForEachReceiver([&](ITouchController& r) { r.OnTouch_Up(list); });
  for (const auto& e : list) {
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventUp(e.touches);
    // The handle is read again because OnTouch_EventUp may have destroyed the object.
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventUpUniversal(e.touches);
  }
}

void TouchController::NotifyUpOutside(const std::vector<TouchController_TouchesStruct>& list) {
  // The whole-screen receivers get no list for outside releases; they learn only the count,
  // through OnTouchSimple_Up.
  for (const auto& e : list) {
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventUpOutside(e.touches);
    if (TouchObject* obj = e.touchObject.get()) obj->OnTouch_EventUpUniversal(e.touches);
  }
}

}  // namespace touch
