// The dimming behind the choice board: a full-screen sprite whose alpha runs to a target at a fixed speed.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace levels::workshop {

class Workshop_PopUp_Fade final : public engine::Component {
 public:
  using actionFade = std::function<void()>;
  actionFade OnFade_ShowComplete, OnFade_HideComplete;

  // Scene data.
  engine::Ref<engine::SpriteRenderer> fadeSpriteRenderer;
  float fadeSpeed = 0.75f;  // alpha a second
  float fadeAlpha = 0.35f;  // alpha when shown

  // Each first cancels a running fade.
  void FadeShow();
  void FadeHide();

  // The alpha `elapsed` seconds into a fade from `start` to `target` (elapsed counts the current frame).
  static float AlphaAt(float start, float target, float speed, float elapsed);

 private:
  void FadeTo(float target);
  engine::Routine FadeRoutine(float start, float target);
};

}  // namespace levels::workshop
