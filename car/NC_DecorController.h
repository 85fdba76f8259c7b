// The car's decor: its places grouped by the kind of toy they take. The decoration tool offers places while a
// toy is dragged (Show/Hide), attaches it on release (Connect) and picks attached toys off again (GetItem,
// Disconnect); the car passes its driving factor down to every attached toy (SetAcceleration).
#pragma once

#include <vector>

#include "car/NC_DecorItem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace car {

class NC_DecorPointContainer;

class NC_DecorController final : public engine::Component {
 public:
  // Scene data.
  std::vector<engine::Ref<NC_DecorPointContainer>> list_PointContainer;

  // Every highlight invisible. Called by the car root's Init.
  void Init();
  // For every place a toy of this kind may go, the right highlight blinks: the occupant's when the place is
  // taken (whatever its kind), else the empty point of this kind.
  void Show(NC_DecorItem::DECOR_TYPE decorItem);
  // Empty points fade out, occupied places' highlights rest fully visible.
  void Hide();
  // Attaches the toy at the nearest place of its kind within reach, destroying any toy of another kind on that
  // place; false (the toy untouched) when no place is near enough or the car has no places of that kind.
  bool Connect(NC_DecorItem* _connectItem);
  bool Disconnect(NC_DecorItem* _disconnectItem);
  // The first attached toy whose box holds pos, or null.
  NC_DecorItem* GetItem(engine::Vector3 pos);
  void SetAcceleration(float val);

 private:
  // The first container that takes this kind, or null (logged once per kind: the car data has no places).
  NC_DecorPointContainer* Accepting(NC_DecorItem::DECOR_TYPE type);
  bool warnedMissing_[NC_DecorItem::kDecorTypeCount] = {};
};

}  // namespace car
