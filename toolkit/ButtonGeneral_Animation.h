// The press of a button: it swells under the finger and settles back when let go (the click reported as
// it starts to settle), or, for a button that clicks on touch, gives one pulse along a curve.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"

namespace toolkit {

class ButtonGeneral;

class ButtonGeneral_Animation : public engine::Component {
 public:
  static constexpr float touch_speed = 4.0f;  // divisor of the press durations

  // Scene data.
  engine::Transform* containerTransform = nullptr;  // what is scaled; this object's transform when unset
  engine::AnimationCurve touchDownCurve;             // over 0..1, the pulse of a click-on-touch button
  engine::Ref<ButtonGeneral_IdleAnimation> script_IdleAnimation;  // optional
  float touchScaleKoeff = 1.1f;      // scale reached while pressed
  float animationCurveKoeff = 1.0f;  // amplitude of the pulse

  ButtonGeneral* buttonGeneral = nullptr;  // the owner, set by Init

  void Init(ButtonGeneral* button);
  void OnTouch_Down();
  void OnTouch_Up();
  void OnTouch_UpOutside();
  void SetIdleAnimation(ButtonGeneral_IdleAnimation::IDLE_SIDE idleSide);

 private:
  engine::Transform* Container() const { return containerTransform ? containerTransform : transform(); }
  bool IsClickOnTouch() const;
  void StopAll();
  void Release(bool isComplete);
  void ReportPressFinished();
  // Brings x and y scale from where they are to `to` over `duration` seconds of game time.
  engine::Routine ScaleTo(float to, float duration, bool restartIdle);
  engine::Routine ClickPulse();
};

}  // namespace toolkit
