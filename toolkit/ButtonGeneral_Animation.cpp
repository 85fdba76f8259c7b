/*
 * Scales a button's container in named routines that would fight over the scale, so each press or
 * handled release calls StopAll() before starting one. A release on the button reports the click
 * to the owner given to Init(), while a button that clicks on touch reports it from the pulse and
 * ignores the release. The idle animation is stopped as a press begins and restarted once the
 * press is reported or has settled.
 */
#include "toolkit/ButtonGeneral_Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "toolkit/ButtonGeneral.h"

namespace toolkit {

using IDLE_SIDE = ButtonGeneral_IdleAnimation::IDLE_SIDE;

namespace {
constexpr const char* kPressIn = "PressIn";
constexpr const char* kRelease = "Release";
constexpr const char* kClickPulse = "ClickPulse";
constexpr float kClickPulseTime = 0.5f;
}  // namespace

void ButtonGeneral_Animation::Init(ButtonGeneral* button) {
  buttonGeneral = button;
  if (script_IdleAnimation) script_IdleAnimation->Init();
}

bool ButtonGeneral_Animation::IsClickOnTouch() const {
  return buttonGeneral && buttonGeneral->clickType == ButtonGeneral::CLICK_TYPE::down;
}

void ButtonGeneral_Animation::SetIdleAnimation(IDLE_SIDE idleSide) {
  if (script_IdleAnimation) script_IdleAnimation->IdleStart(idleSide);
}

// The idle eases towards its rest scale, while a stopped routine leaves the container at the scale
// it had reached; ScaleTo() picks up from there.
void ButtonGeneral_Animation::StopAll() {
  if (script_IdleAnimation) script_IdleAnimation->IdleStop(IDLE_SIDE::center);
  StopRoutine(kPressIn);
  StopRoutine(kRelease);
  StopRoutine(kClickPulse);
}

void ButtonGeneral_Animation::OnTouch_Down() {
  StopAll();
  if (IsClickOnTouch()) {
    StartRoutine(kClickPulse, ClickPulse());
    return;
  }
  const engine::Vector3 s = Container()->localScale();
  // With the defaults and a container at 1, m is 0.1 and the press lasts (1.1 - 0.1) / 4 = 0.25
  // seconds.
  const float m = std::max(std::abs(touchScaleKoeff - s.x), std::abs(touchScaleKoeff - s.y));
  StartRoutine(kPressIn, ScaleTo(touchScaleKoeff, std::abs(touchScaleKoeff - m) / touch_speed, false));
}

void ButtonGeneral_Animation::OnTouch_Up() { Release(true); }
void ButtonGeneral_Animation::OnTouch_UpOutside() { Release(false); }

void ButtonGeneral_Animation::Release(bool isComplete) {
  if (IsClickOnTouch()) return;
  StopAll();
  // An inactive object gets neither the settling nor the click.
  if (!gameObject()->activeInHierarchy()) return;
  const engine::Vector3 s = Container()->localScale();
  const float m = std::max(std::abs(1 - s.x), std::abs(1 - s.y));
  if (isComplete) ReportPressFinished();  // the click comes before the button settles
  StartRoutine(kRelease, ScaleTo(1.0f, std::abs(m - 1) / touch_speed, true));
}

void ButtonGeneral_Animation::ReportPressFinished() {
  if (script_IdleAnimation) script_IdleAnimation->IdleStart(IDLE_SIDE::center);
  if (buttonGeneral) buttonGeneral->OnClick_Complete();
}

engine::Routine ButtonGeneral_Animation::ScaleTo(float to, float duration, bool restartIdle) {
  engine::Transform* container = Container();
  const engine::Vector3 from = container->localScale();
  co_await engine::NextFrame{};
  for (float elapsed = 0;;) {
    elapsed += engine::Time::deltaTime();
    // A zero duration jumps to the end rather than staying at the start.
    const float p = duration > 0 ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
    // Half a cosine wave softens both ends: p = 0.25 gives k of about 0.146, and p = 1 gives 1, so
    // the last step lands on `to`.
    const float k = (1 - std::cos(engine::Mathf::PI * p)) / 2;
    container->SetLocalScale({from.x + (to - from.x) * k, from.y + (to - from.y) * k, 1});
    if (elapsed >= duration) break;
    co_await engine::NextFrame{};
  }
  // After a completed press the idle is already running; this replaces its tween without a snap,
  // as isAnimation is still set.
  if (restartIdle && script_IdleAnimation) script_IdleAnimation->IdleStart(IDLE_SIDE::center);
}

engine::Routine ButtonGeneral_Animation::ClickPulse() {
  ReportPressFinished();
  engine::Transform* container = Container();
  co_await engine::NextFrame{};
  for (float elapsed = 0;;) {
    elapsed += engine::Time::deltaTime();
    const float p = engine::Mathf::Clamp01(elapsed / kClickPulseTime);
    // Measured from 1, not from the current scale. The last step evaluates the curve at 1, so the
    // curve has to end at 0 for the button to return to scale 1.
    const float v = 1 + touchDownCurve.Evaluate(p) * animationCurveKoeff;
    container->SetLocalScale({v, v, 1});
    if (elapsed >= kClickPulseTime) break;
    co_await engine::NextFrame{};
  }
}

}  // namespace toolkit
