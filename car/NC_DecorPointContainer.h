// The places of a car for one kind of toy.
#pragma once

#include <vector>

#include "car/NC_DecorItem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace car {

class NC_DecorPoint;

class NC_DecorPointContainer final : public engine::Component {
 public:
  // A toy dropped farther than this from every place of its kind stays with whoever dropped it.
  static constexpr float kSnapDistance = 0.2f;

  // Scene data.
  NC_DecorItem::DECOR_TYPE decorItem = NC_DecorItem::DECOR_TYPE::air_ball;  // the kind it accepts
  std::vector<engine::Ref<NC_DecorPoint>> list_Points;

  // Every highlight invisible.
  void Init();
  // Offers the places of list_PointsID: a taken place shows only here if the toy sits on this container's point;
  // a free one only if this container takes _decorItem.
  void Show(NC_DecorItem::DECOR_TYPE _decorItem, const std::vector<int>& list_takenPlace,
            const std::vector<int>& list_PointsID);
  void Hide();
  // Attaches the toy to the nearest point (the first on ties) within the snap distance; that point, or null.
  NC_DecorPoint* Connect(NC_DecorItem* _connectItem);
  bool Disconnect(NC_DecorItem* _disconnectItem);
  // Takes the toy off the first point with that id and destroys it; false when there was none.
  bool Disconnect(int pointId);
  std::vector<int> GetPointsID() const;
  // The ids of the points that hold a toy.
  std::vector<int> GetTakenPoint() const;
  void SetAcceleration(float val);
};

}  // namespace car
