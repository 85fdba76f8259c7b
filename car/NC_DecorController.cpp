/*
 * Matches toys to a car's decor places by two keys: the kind of toy picks a container, and the
 * point id ties together points of different containers that share one place. Show, Connect and
 * Disconnect first look up the container for the kind and stop if there is none. Hide, GetItem and
 * SetAcceleration go through all containers. Null entries in the list are skipped throughout.
 */
#include "car/NC_DecorController.h"

#include <algorithm>
#include <string>

#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace car {

void NC_DecorController::Init() {
  if (list_PointContainer.empty())
    engine::Log::Warning("NC_DecorController: car '" + gameObject()->name() + "' has no decor places");
  for (const auto& ref : list_PointContainer) {
    NC_DecorPointContainer* container = ref.get();
    if (!container) {
      engine::Log::Warning("NC_DecorController: car '" + gameObject()->name() + "' names a missing decor container");
      continue;
    }
    // An empty container is only reported. It is still initialised, and the rest of the car's
    // decor carries on.
    if (container->list_Points.empty())
      engine::Log::Warning("NC_DecorController: car '" + gameObject()->name() + "' has no places for " +
                           DecorTypeName(container->decorItem));
    container->Init();
  }
}

// The first match wins, so with two containers of one kind the later one is never chosen.
NC_DecorPointContainer* NC_DecorController::Accepting(NC_DecorItem::DECOR_TYPE type) {
  for (const auto& container : list_PointContainer)
    if (container && container->decorItem == type) return container.get();
  const int index = static_cast<int>(type);
  // The range test protects the array index. The flags belong to this controller, so another car
  // gives its own warning for the same kind.
  if (index >= 0 && index < NC_DecorItem::kDecorTypeCount && !warnedMissing_[index]) {
    warnedMissing_[index] = true;
    engine::Log::Warning("NC_DecorController: car '" + gameObject()->name() + "' takes no " + DecorTypeName(type) +
                         " toys");
  }
  return nullptr;
}

void NC_DecorController::Show(NC_DecorItem::DECOR_TYPE decorItem) {
  // A car without places of this kind offers nothing: no highlight blinks, not even the occupied ones.
  NC_DecorPointContainer* accepting = Accepting(decorItem);
  if (!accepting) return;
  std::vector<int> taken;
  for (const auto& container : list_PointContainer) {
    if (!container) continue;
    // Collects occupied ids from all kinds without repeats: {1, 3} and {3, 5} give 1, 3, 5.
    for (int id : container->GetTakenPoint())
      if (std::find(taken.begin(), taken.end(), id) == taken.end()) taken.push_back(id);
  }
  const std::vector<int> offered = accepting->GetPointsID();
  // Every container is told, not just the accepting one. With a siren on place 2 and a flag being
  // dragged, the highlight to blink there is the siren's, held by another container.
  for (const auto& container : list_PointContainer)
    if (container) container->Show(decorItem, taken, offered);
}

void NC_DecorController::Hide() {
  for (const auto& container : list_PointContainer)
    if (container) container->Hide();
}

bool NC_DecorController::Connect(NC_DecorItem* _connectItem) {
  if (!_connectItem) return false;
  NC_DecorPointContainer* accepting = Accepting(_connectItem->decorType);
  if (!accepting) return false;
  // Attaching comes before clearing, so a toy out of reach leaves the other toys where they were.
  // The loop below skips this kind, since clearing the id there would hit the toy just attached.
  NC_DecorPoint* point = accepting->Connect(_connectItem);
  if (!point) return false;
  // A place holds one toy across all kinds: whatever of another kind sat there goes.
  for (const auto& container : list_PointContainer)
    if (container && container->decorItem != _connectItem->decorType) container->Disconnect(point->pointID);
  return true;
}

bool NC_DecorController::Disconnect(NC_DecorItem* _disconnectItem) {
  if (!_disconnectItem) return false;
  NC_DecorPointContainer* accepting = Accepting(_disconnectItem->decorType);
  return accepting && accepting->Disconnect(_disconnectItem);
}

// Where toys overlap, the order of containers and then of points decides, not the distance to pos.
NC_DecorItem* NC_DecorController::GetItem(engine::Vector3 pos) {
  for (const auto& container : list_PointContainer) {
    if (!container) continue;
    for (const auto& point : container->list_Points) {
      NC_DecorItem* toy = point ? point->ConnectItem() : nullptr;
      if (toy && toy->CheckTouch(pos)) return toy;
    }
  }
  return nullptr;
}

void NC_DecorController::SetAcceleration(float val) {
  for (const auto& container : list_PointContainer)
    if (container) container->SetAcceleration(val);
}

}  // namespace car
