// The component on every pooled object: which pool made it and from which of its templates. Scenery pieces
// derive from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace shell {

class ObjectPoolControllerList;

class ObjectPoolItemList : public engine::Component {
 public:
  engine::Transform* _transform = nullptr;           // the object's own transform
  engine::Ref<ObjectPoolControllerList> objectPool;  // the pool that created it
  int objectPrefabId = 0;                            // its template's index in the pool's prefabObjectList

  ObjectPoolControllerList* ObjectPool() const { return objectPool.get(); }
  void SetObjectPool(ObjectPoolControllerList* pool);
  int ObjectPrefabId() const { return objectPrefabId; }
  void SetObjectPrefabId(int id) { objectPrefabId = id; }

  void Awake() override { _transform = transform(); }
};

}  // namespace shell
