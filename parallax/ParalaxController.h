// The owner of an ordered list of scenery layers and their one common speed. Levels drive the scenery only
// through that speed (SetSpeed eases it; OnSetSpeedUpdate sets it at once).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/Ease.h"
#include "parallax/ParalaxLayer.h"

namespace parallax {

using actionParalaxController = std::function<void()>;

class ParalaxController : public engine::Component {
 public:
  // The most recently initialised controller; generation asks it about overlaps.
  static ParalaxController* instance;

  actionParalaxController OnParalaxControllerSpeedUpdate;  // every frame while the speed is not 0
  std::vector<engine::Ref<ParalaxLayer>> list_ParalaxLayer;  // scene data, in order

  float CurrentSpeed() const { return currentSpeed; }

  // Eases the common speed from its current value to _toSpeed over _time seconds; a running change stops.
  void SetSpeed(float _toSpeed, float _time, engine::Ease _easeType);
  void OnSetSpeedUpdate(float val);
  // As OnSetSpeedUpdate, but reverse layers receive val and forward layers -val.
  void OnSetSpeedUniversalUpdate(float val);
  void RemoveAllItems();

  virtual engine::GameObject* GetRespoundObject() { return nullptr; }
  virtual engine::Vector3 GetRespoundPosition() { return engine::Vector3::zero(); }
  virtual void OnManualUpdate(float dist);
  // The base answers true for every pair: no candidate that asks for the check is accepted while any
  // collider-bearing piece is live. A specialised controller tests the outlines (ColliderIntersect).
  virtual bool IsIntersect(engine::PolygonCollider2D* genItemCollider, engine::PolygonCollider2D* createedItemCollider);
  virtual bool CheckLayersIntersect(ParalaxItem* genItem);
  virtual bool CheckItemsColliderIntersect(ParalaxItem* genItem, ParalaxItem*& genItemUpdate);
  virtual void Init();

  void Update() override;
  void OnDestroy() override;

 protected:
  float currentSpeed = 0;
};

// A controller whose overlap test compares the real outlines of the two colliders.
class ParalaxControllerColliderIntersect : public ParalaxController {
 public:
  bool IsIntersect(engine::PolygonCollider2D* genItemCollider, engine::PolygonCollider2D* createedItemCollider) override;
};


}  // namespace parallax
