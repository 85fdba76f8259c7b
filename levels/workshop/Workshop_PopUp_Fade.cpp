/*
 * Moves the dimming sprite's alpha to a target over time and reports when it has arrived. A new
 * fade replaces the running one and starts from the alpha reached so far, so a reversal does not
 * jump.
 */
#include "levels/workshop/Workshop_PopUp_Fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace levels::workshop {

namespace {
constexpr const char* kRoutine = "Fade";

float Duration(float start, float target, float speed) {
  // Going from 0 to 0.35 at 0.75 a second takes about 0.47 s; reversing at 0.15 takes only 0.2 s.
  return speed > 0 ? std::fabs(start - target) / speed : 0.0f;
}
}  // namespace

float Workshop_PopUp_Fade::AlphaAt(float start, float target, float speed, float elapsed) {
  const float duration = Duration(start, target, speed);
  // A fade already at its target has no length, and returning here avoids dividing by zero.
  if (duration <= 0) return start;
  return start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (target - start);
}

void Workshop_PopUp_Fade::FadeShow() { FadeTo(fadeAlpha); }
void Workshop_PopUp_Fade::FadeHide() { FadeTo(0); }

void Workshop_PopUp_Fade::FadeTo(float target) {
  StopRoutine(kRoutine);
  if (!fadeSpriteRenderer) {
    engine::Log::Warning("Workshop_PopUp_Fade:FadeTo:'" + gameObject()->name() + "' has no dimming sprite");
    // Completion is reported at once, so a listener waiting for it, such as the board's touch
    // lock, is not left hanging.
    if (target != 0 && OnFade_ShowComplete) OnFade_ShowComplete();
    if (target == 0 && OnFade_HideComplete) OnFade_HideComplete();
    return;
  }
  StartRoutine(kRoutine, FadeRoutine(fadeSpriteRenderer->color.a, target));
}

engine::Routine Workshop_PopUp_Fade::FadeRoutine(float start, float target) {
  const float duration = Duration(start, target, fadeSpeed);
  float elapsed = 0;
  while (true) {
    elapsed += engine::Time::deltaTime();
    if (fadeSpriteRenderer) fadeSpriteRenderer->color.a = AlphaAt(start, target, fadeSpeed, elapsed);
    // Tested after the alpha is written, so the last pass, clamped to the full duration, sets the
    // target exactly.
    if (elapsed >= duration) break;
    co_await engine::NextFrame{};
  }
  // One more frame passes before the callback.
  co_await engine::NextFrame{};
  if (target != 0) {
    if (OnFade_ShowComplete) OnFade_ShowComplete();
  } else if (OnFade_HideComplete) {
    OnFade_HideComplete();
  }
}

}  // namespace levels::workshop
