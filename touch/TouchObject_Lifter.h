// Makes a held object look picked up: on a touch it glides a container (a visual part of the object) from
// its rest position towards the finger; on release it snaps the container back and reports how far it had
// been lifted, so the owner can move the object itself by that much and nothing jumps on the screen.
// All positions are the container's local positions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace touch {

class TouchObject_Lifter final : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::Transform> transformContainer;
  engine::Vector2 tapPostionShift;  // added to every lift target
  float shiftMoveSpeed = 0.5f;      // glide speed, local units per second

  engine::Vector3 startLocalPosition;  // the rest position, captured on first use
  bool isInit = false;

  // Captures the rest position, on the first call only.
  void Init();
  // Glides the container so that its origin comes under the world point (shifted by tapPostionShift).
  void OnTouch_Down(engine::Vector3 globalPos);
  // Snaps the container back to rest and returns where it had got to, relative to rest (z 0).
  engine::Vector3 OnTouch_Up();
  // Moves the container to a local point over `time` seconds; a negative time glides at shiftMoveSpeed.
  void OnLocalMove(engine::Vector2 pos, float time);
  // One step of the glide: local x and y, keeping local z.
  void OnLocalMove_Update(engine::Vector2 localPos);

 private:
  engine::TweenHandle m_glide;
};

}  // namespace touch
