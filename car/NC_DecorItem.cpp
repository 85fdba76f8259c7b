/*
 * Passes a toy's attaching, taking off and driving on to its parts, skipping those that are unset:
 * attaching points the size getter at the toy, sets the highlight's alpha to 1 and then wakes the
 * effector, while taking off and driving reach the effector alone.
 */
#include "car/NC_DecorItem.h"

#include "car/NC_DecorItemEffector.h"
#include "car/NC_DecorPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "view/objectSizeGetter.h"

namespace car {

engine::Transform* NC_DecorItem::Root() const { return _transform ? _transform : transform(); }

bool NC_DecorItem::CheckTouch(engine::Vector3 pos) {
  if (!script_sizeGetter) {
    engine::Log::Warning("NC_DecorItem: toy '" + gameObject()->name() + "' has no size getter; it cannot be touched");
    return false;
  }
  // Only x and y are compared, so the depth of pos plays no part in a touch.
  return script_sizeGetter->GetObjectRect().Contains({pos.x, pos.y});
}

void NC_DecorItem::Connect() {
  if (shell::objectSizeGetter* size = script_sizeGetter.get()) {
    // While dragged, the toy was measured from the decoration tool's transform.
    size->_transform = Root();
    if (!size->isUpdateCalculation) size->ReInit();  // a kept box was taken against the tool
  }
  if (NC_DecorPoint* own = script_DecorPoint.get()) own->Init(1);
  if (NC_DecorItemEffector* effector = script_Effector.get()) effector->Connect();
}

void NC_DecorItem::Disconnect() {
  if (NC_DecorItemEffector* effector = script_Effector.get()) effector->Disconnect();
}

void NC_DecorItem::SetAcceleration(float val) {
  if (NC_DecorItemEffector* effector = script_Effector.get()) effector->SetAcceleration(val);
}

}  // namespace car
