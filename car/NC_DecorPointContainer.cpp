/*
 * Manages the places for one kind of toy by walking list_Points and leaving blinking, distance and
 * attachment to the points, with empty references skipped. A dropped toy goes to the nearest point
 * within reach, and that point holds it. Nothing is cached here: the id lists are built afresh
 * from the points at each call.
 */
#include "car/NC_DecorPointContainer.h"

#include <algorithm>

#include "car/NC_DecorPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace car {
namespace {
// Positions pass through transform matrices: a toy dropped exactly at the snap distance may measure a hair over.
constexpr float kSnapTolerance = 1e-4f;

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

void NC_DecorPointContainer::Init() {
  for (const auto& point : list_Points)
    if (point) point->Init(0);
}

void NC_DecorPointContainer::Show(NC_DecorItem::DECOR_TYPE _decorItem, const std::vector<int>& list_takenPlace,
                                  const std::vector<int>& list_PointsID) {
  for (const auto& ref : list_Points) {
    NC_DecorPoint* point = ref.get();
    if (!point || !Holds(list_PointsID, point->pointID)) continue;
    // A taken place blinks through its occupant, on whichever container holds it; a free one on this kind's point.
    const bool show = Holds(list_takenPlace, point->pointID) ? point->ConnectItem() != nullptr : decorItem == _decorItem;
    if (show) point->Show();
  }
}

// A free place fades to 0, while a place with a toy settles at 1 instead, so one call suits both.
void NC_DecorPointContainer::Hide() {
  for (const auto& point : list_Points)
    if (point) point->Hide(0);
}

// A taken point competes like a free one: if it is nearest, the new toy replaces its occupant,
// which is destroyed.
NC_DecorPoint* NC_DecorPointContainer::Connect(NC_DecorItem* _connectItem) {
  if (!_connectItem) return nullptr;
  const engine::Vector3 pos = _connectItem->Root()->position();
  NC_DecorPoint* nearest = nullptr;
  float best = 0;
  for (const auto& ref : list_Points) {
    NC_DecorPoint* point = ref.get();
    if (!point) continue;
    const float d = point->CheckPos(pos);
    if (!nearest || d < best) {  // strictly nearer: the first point wins a tie
      nearest = point;
      best = d;
    }
  }
  // With no usable point best is still 0 and would pass for a perfect hit, hence the null test.
  // The limit is 0.2001: a toy at 0.20005 is attached, one at 0.201 is refused.
  if (!nearest || best > kSnapDistance + kSnapTolerance) return nullptr;
  nearest->Connect(_connectItem);
  return nearest;
}

bool NC_DecorPointContainer::Disconnect(NC_DecorItem* _disconnectItem) {
  for (const auto& point : list_Points)
    if (point && point->Disconnect(_disconnectItem)) return true;
  return false;
}

bool NC_DecorPointContainer::Disconnect(int pointId) {
  for (const auto& ref : list_Points) {
    NC_DecorPoint* point = ref.get();
    if (!point || point->pointID != pointId) continue;
    NC_DecorItem* toy = point->ConnectItem();
    if (!toy) return false;
    // The point lets go first, so it does not go on referring to a toy that is being destroyed.
    point->Disconnect(toy);
    engine::Destroy(toy->gameObject());
    return true;
  }
  return false;
}

std::vector<int> NC_DecorPointContainer::GetPointsID() const {
  std::vector<int> ids;
  for (const auto& point : list_Points)
    if (point) ids.push_back(point->pointID);
  return ids;
}

std::vector<int> NC_DecorPointContainer::GetTakenPoint() const {
  std::vector<int> ids;
  for (const auto& point : list_Points)
    if (point && point->ConnectItem()) ids.push_back(point->pointID);
  return ids;
}

void NC_DecorPointContainer::SetAcceleration(float val) {
  for (const auto& point : list_Points)
    if (point) point->SetAcceleration(val);
}

}  // namespace car
