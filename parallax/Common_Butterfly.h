// A butterfly that rests on a point for a while, then flies to another one its controller hands it, for ever.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"

namespace parallax {

class Common_Butterfly;
// The butterfly and the resting point it is about to leave.
using actionButterfly = std::function<void(Common_Butterfly*, engine::Transform*)>;

class Common_Butterfly final : public engine::Component {
 public:
  actionButterfly OnButterfly_FlyStart;  // set by the controller

  // Scene data.
  engine::Ref<engine::Transform> _transform;  // this object's own when unset
  // Wing beats: a state machine with the triggers "sit" and "fly".
  engine::Ref<engine::Animator> animator;  // the one on this object when unset
  engine::Vector2 flySpeedRange = {0.5f, 1.0f};   // world units per second
  engine::Vector2 sitTimeRange = {1.0f, 3.0f};    // seconds of game time

  static constexpr float kSitZ = -5;
  static constexpr float kMinFlySpeed = 0.01f;  // a speed range at or below 0 would never arrive

  bool IsFly() const { return isFly; }
  engine::Transform* FlyPointTransform() const { return flyPointTransform.get(); }
  float SitZ() const { return sitZ; }

  void Awake() override;
  void Init(engine::Transform* _flyPointTransform);
  // Own the point and fly there, z above the resting depth.
  void SetPoint(engine::Transform* _flyPointTransform, float z);
  void Move(float z);
  void OnMove_Complete();

 private:
  engine::Transform* Self();
  void SetTrigger(const char* name);
  void SetZ(float z);
  engine::Routine SitRoutine(float seconds);

  engine::Ref<engine::Transform> flyPointTransform;
  bool isFly = false;
  float sitZ = kSitZ;
};

}  // namespace parallax
