#include "touch/TouchController_ObjectSort.h"

#include <algorithm>
#include <utility>

#include "touch/TouchObject.h"

namespace touch {

void TouchController_ObjectSort::OnTouch_Began_ListSort(std::vector<TouchController_TouchesStruct>& list) {
  if (objectReturnMode == OBJECT_RETURN_MODE::all || list.size() < 2) return;

  // 1. Each finger's winner; `<=` gives ties to the later entry, i.e. to the object registered later.
  std::vector<std::pair<int, TouchController_SortStruct>> winners;  // by finger, in order of first sight
  for (TouchController_TouchesStruct& entry : list) {
    TouchObject* obj = entry.touchObject.get();
    if (!obj) continue;
    for (const engine::Touch& t : entry.touches) {
      const float value = objectReturnMode == OBJECT_RETURN_MODE::z_order_front ? obj->GetZOrder()
                                                                                : obj->GetStartTouchDistance(t.fingerId);
      auto it = std::find_if(winners.begin(), winners.end(), [&](const auto& w) { return w.first == t.fingerId; });
      if (it == winners.end()) {
        if (value <= engine::Mathf::Infinity) winners.push_back({t.fingerId, {&entry, value}});
      } else if (value <= it->second.mindist) {
        it->second.UpdateValue(&entry, value);
      }
    }
  }

  // 2. A winning object keeps only the first finger it won; its other fingers are let go of.
  std::vector<const TouchController_TouchesStruct*> kept;
  for (const auto& [finger, sort] : winners) {
    TouchController_TouchesStruct* entry = sort.touchesStruct;
    if (std::find(kept.begin(), kept.end(), entry) != kept.end()) continue;
    for (size_t i = entry->touches.size(); i-- > 0;) {
      const int other = entry->touches[i].fingerId;
      if (other == finger) continue;
      if (TouchObject* obj = entry->touchObject.get()) obj->SetTouchEnd(other);
      entry->touches.erase(entry->touches.begin() + static_cast<std::ptrdiff_t>(i));
    }
    kept.push_back(entry);
  }

  // 3. Losers let go of their fingers and leave the pass.
  std::vector<bool> isWinner(list.size(), false);
  for (const TouchController_TouchesStruct* entry : kept) isWinner[static_cast<size_t>(entry - list.data())] = true;
  for (size_t i = list.size(); i-- > 0;) {
    if (isWinner[i]) continue;
    if (TouchObject* obj = list[i].touchObject.get())
      for (const engine::Touch& t : list[i].touches) obj->SetTouchEnd(t.fingerId);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace touch
