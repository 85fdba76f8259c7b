// The one dispatcher of touches. Once a frame (after the objects' updates) it reads the device's touches,
// sorts them into began, moved (held fingers count as moved every frame) and ended, and tells every enabled
// whole-screen receiver, in registration order.
//
// This first version serves receivers only; touch objects (hit areas, dragging, depth rule, tag locks) are
// registered through the same calls once they exist, and requests about them are kept in order until then.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "touch/TouchTypes.h"

namespace touch {

struct TouchController_EventStruct {
  ITouchController* eventReceiver = nullptr;
  bool isReceiveEnable = true;
};

class TouchController final : public engine::Component {
 public:
  static TouchController* instance;

  // Scene data: false processes only the first touch the device reports in a frame.
  bool isUseMultitouch = true;

  void Init();
  // Switches the per-frame loop (and the controller's object) on or off.
  void SetActive(bool _isActive);

  void AddEventReceiver(ITouchController* e);
  void RemoveEventReceiver(ITouchController* e);
  void EnableEventReceiver(ITouchController* e, bool flag);

  // Drops every registered touch object of the group.
  void RemoveObjects(TOUCH_OBJECT_TAG objTag);

  bool IsWatchEnable() const { return isWatchEnable; }
  int GetTouchesCount() const;
  // The record of a finger through the interface camera (down or not); null for a finger never seen.
  const TouchStruct* GetSimpleTouchStruct(int fingerID) const;

  void LateUpdate() override;
  void OnDestroy() override;

  bool isWatchEnable = true;

 private:
  void UpdateRecords(const std::vector<TouchStruct>& touches);
  template <class F>
  void ForEachReceiver(F&& f);

  std::vector<TouchController_EventStruct> list_EventStruct;
  std::vector<TouchStruct> list_SimpleTouchStructGUI;
};

void RegisterTouchComponents();

}  // namespace touch
