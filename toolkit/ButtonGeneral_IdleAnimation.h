// The breathing of a button at rest: it squashes and stretches between a wide (x) and a tall (y) scale for
// ever, until stopped, when it eases back to its rest scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace toolkit {

class ButtonGeneral_IdleAnimation : public engine::Component {
 public:
  enum class IDLE_SIDE : int { none = 0, center = 1, x = 2, y = 3, random = 4 };

  // Scene data. The tweens act on this object; idleTransform (expected to be its transform) is snapped.
  engine::Transform* idleTransform = nullptr;
  float idleKoeff = 0.05f;  // how far x and y scale leave the rest scale
  float idleSpeed = 0.05f;  // scale units a second
  engine::Ease idleCurve = engine::Ease::InOutSine;
  float stopSpeed = 0.1f;
  engine::Ease stopCurve = engine::Ease::OutSine;
  IDLE_SIDE idleSideStart = IDLE_SIDE::none;

  engine::Vector3 startLocalScale = engine::Vector3::one();  // the rest scale, recorded by Init()
  IDLE_SIDE idleSideTo = IDLE_SIDE::none;  // where the current tween heads
  bool isAnimation = false;                // from the start of any idle tween until the stop tween completes

  // Records the rest scale and starts with idleSideStart.
  void Init();
  void IdleStart(IDLE_SIDE side);
  void IdleStop() { IdleStop(IDLE_SIDE::center); }
  void IdleStop(IDLE_SIDE side);

  engine::Vector3 SideScale(IDLE_SIDE side) const;

 private:
  engine::Transform* IdleTransform() const { return idleTransform ? idleTransform : transform(); }
  void TweenTo(IDLE_SIDE side, float speed, engine::Ease ease, bool isStop);
  void CenterStep();
  void XStep();
  void YStep();
  void StopStep();
};

}  // namespace toolkit
