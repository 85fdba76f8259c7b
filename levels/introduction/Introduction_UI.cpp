/*
 * Turns held pedals into a speed factor and shows it on the needle. A held pedal calls back from
 * its own Update, and Introduction_UI then moves curSpeed by NextSpeed; with neither held,
 * Introduction_UI::Update eases it back to 1. Both ways end in SetSpeed, which stores the value,
 * turns the needle and tells OnSpeedUpdate.
 */
#include "levels/introduction/Introduction_UI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "toolkit/AudioController.h"

namespace levels::introduction {

void Introduction_UI_pedal::SetTouch(bool flag) {
  isTouch = flag;
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  if (flag) {
    if (touchGO) touchGO->SetActive(true);
    if (untouchGO) untouchGO->SetActive(false);
    // A repeated press without a release keeps the sound going instead of asking for it again.
    if (!isPlaySound) {
      if (audio) audio->PlaySoundOnce(soundType, isSoundLoop, 0.5f);
      isPlaySound = true;
    }
    return;
  }
  isPlaySound = false;
  if (audio) audio->StopSound(soundType, 0.5f);
  if (untouchGO) untouchGO->SetActive(true);
  if (touchGO) touchGO->SetActive(false);
}

void Introduction_UI_pedal::Update() {
  if (isTouch && OnPedalTouch) OnPedalTouch(this);
}

float Introduction_UI::NeedleAngle(float speed, engine::Vector2 border) {
  const float range = border.y - border.x;
  // With the border 0.25 to 1.75, speed 1 lies halfway and gives 85 - 170 * 0.5 = 0 degrees. An
  // empty border gives 85 instead of dividing by zero.
  const float t = range == 0 ? 0.0f : std::clamp((speed - border.x) / range, 0.0f, 1.0f);
  return 85.0f - 170.0f * t;
}

float Introduction_UI::NextSpeed(float speed, int dir, float dt, float koeffManual, float koeffAuto,
                                 engine::Vector2 border) {
  if (dir != 0) return std::clamp(speed + static_cast<float>(dir) * koeffManual * dt, border.x, border.y);
  if (speed == 1.0f) return speed;
  // Each step covers a share of the remaining gap: from 1.75 with dt 0.1 the speed goes to 1.675.
  // The clamp stops a long frame from overshooting 1.
  speed += (1.0f - speed) * std::clamp(koeffAuto * dt, 0.0f, 1.0f);
  // Such steps only creep closer, so within 0.01 the speed snaps to exactly 1, which the equality
  // tests above and in Update rely on.
  return std::fabs(speed - 1.0f) < 0.01f ? 1.0f : speed;
}

void Introduction_UI::Init() {
  engine::Ref<Introduction_UI> self(this);
  for (const auto& pedal : {script_PedalSlow, script_PedalFast}) {
    if (!pedal) continue;
    pedal->OnPedalTouch = [self](Introduction_UI_pedal* p) {
      if (self) self->OnPedalTouch(p);
    };
    pedal->Init();
    pedal->SetTouch(false);
  }
  if (script_Speedometr) script_Speedometr->Init();
  SetSpeed(curSpeed);
}

void Introduction_UI::Show() {
  if (script_PedalSlow) script_PedalSlow->Show();
  if (script_PedalFast) script_PedalFast->Show();
  if (script_Speedometr) script_Speedometr->Show();
}

void Introduction_UI::Hide() {
  for (const auto& pedal : {script_PedalSlow, script_PedalFast}) {
    if (!pedal) continue;
    pedal->SetTouch(false);
    pedal->Hide();
  }
  if (script_Speedometr) script_Speedometr->Hide();
}

void Introduction_UI::OnPedalTouch(Introduction_UI_pedal* pedal) {
  // With both pedals held, each reports in turn and the two steps cancel out, except at the ends
  // of the border.
  const int dir = pedal == script_PedalSlow.get() ? -1 : +1;
  SetSpeed(NextSpeed(curSpeed, dir, engine::Time::deltaTime(), speedKoeffManual, speedKoeffAuto, speedBorder));
}

void Introduction_UI::Update() {
  const bool held = (script_PedalSlow && script_PedalSlow->IsTouch()) || (script_PedalFast && script_PedalFast->IsTouch());
  if (held || curSpeed == 1.0f) return;
  SetSpeed(NextSpeed(curSpeed, 0, engine::Time::deltaTime(), speedKoeffManual, speedKoeffAuto, speedBorder));
}

void Introduction_UI::SetSpeed(float speed) {
  curSpeed = speed;
  if (pointerTransform) pointerTransform->SetLocalEulerAngles({0, 0, NeedleAngle(curSpeed, speedBorder)});
  if (OnSpeedUpdate) OnSpeedUpdate(curSpeed);
}

}  // namespace levels::introduction
