#include "touch/TouchController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/templates/TemplateRegistry.h"

namespace touch {

TouchController* TouchController::instance = nullptr;

void TouchController::Init() {
  instance = this;
  SetActive(true);
}

void TouchController::SetActive(bool _isActive) { gameObject()->SetActive(_isActive); }

void TouchController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TouchController::AddEventReceiver(ITouchController* e) {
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

void TouchController::RemoveObjects(TOUCH_OBJECT_TAG) {}  // no touch objects are registered yet

int TouchController::GetTouchesCount() const { return engine::Input::touchCount(); }

const TouchStruct* TouchController::GetSimpleTouchStruct(int fingerID) const {
  for (const auto& t : list_SimpleTouchStructGUI)
    if (t.fingerId == fingerID) return &t;
  return nullptr;
}

template <class F>
void TouchController::ForEachReceiver(F&& f) {
  // A receiver added or removed meanwhile takes part from the next notification on.
  const auto receivers = list_EventStruct;
  for (const auto& s : receivers) {
    const bool stillThere = std::any_of(list_EventStruct.begin(), list_EventStruct.end(), [&](const auto& r) {
      return r.eventReceiver == s.eventReceiver && r.isReceiveEnable;
    });
    if (stillThere) f(*s.eventReceiver);
  }
}

void TouchController::UpdateRecords(const std::vector<TouchStruct>& touches) {
  for (const TouchStruct& t : touches) {
    auto it = std::find_if(list_SimpleTouchStructGUI.begin(), list_SimpleTouchStructGUI.end(),
                           [&](const TouchStruct& r) { return r.fingerId == t.fingerId; });
    if (it == list_SimpleTouchStructGUI.end()) {
      list_SimpleTouchStructGUI.push_back(t);
      it = std::prev(list_SimpleTouchStructGUI.end());
      it->prevScreenPosition = t.screenPosition;
    } else {
      it->prevScreenPosition = it->screenPosition;
    }
    it->screenPosition = t.screenPosition;
    it->worldPosition = t.worldPosition;
    it->phase = t.phase;
    if (t.phase == engine::TouchPhase::Began) it->prevScreenPosition = it->screenPosition;
    it->isTouches = t.phase != engine::TouchPhase::Ended;
  }
}

void TouchController::LateUpdate() {
  if (!isWatchEnable) return;
  std::vector<TouchStruct> began, moved, ended;
  engine::Camera* camera = engine::Camera::main();
  for (const engine::Touch& touch : engine::Input::touches()) {
    TouchStruct t;
    t.fingerId = touch.fingerId;
    t.screenPosition = touch.position;
    if (camera) t.worldPosition = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    switch (touch.phase) {
      case engine::TouchPhase::Began: t.phase = touch.phase; began.push_back(t); break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: t.phase = engine::TouchPhase::Ended; ended.push_back(t); break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary: t.phase = engine::TouchPhase::Moved; moved.push_back(t); break;
    }
    if (!isUseMultitouch) break;
  }
  if (!began.empty()) {
    UpdateRecords(began);
    ForEachReceiver([&](ITouchController& r) { r.OnTouchSimple_Down(began, 0); });
  }
  if (!moved.empty()) {
    UpdateRecords(moved);
    for (auto when : {EVENT_SENDING_POSITION::update_start, EVENT_SENDING_POSITION::update_end})
      ForEachReceiver([&](ITouchController& r) { r.OnTouchSimple_DownUpdate(moved, 0, 0, when); });
  }
  if (!ended.empty()) {
    UpdateRecords(ended);
    ForEachReceiver([&](ITouchController& r) { r.OnTouchSimple_Up(ended, 0, 0); });
  }
}

void RegisterTouchComponents() {
  engine::TemplateRegistry::Register<TouchController>("TouchController")
      .Field("isUseMultitouch", &TouchController::isUseMultitouch);
}

}  // namespace touch
