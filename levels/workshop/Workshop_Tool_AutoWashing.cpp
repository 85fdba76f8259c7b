/*
 * Runs the wash from arrival to departure. The end of the show animation starts the brushes and a
 * routine that reports progress frame by frame; when the time is up, the routine stops sound and
 * brushes and calls the base Hide(), whose animation then fires the two hide callbacks. The base
 * handlers are not called from these overrides, so arriving neither registers the machine for
 * touch nor starts a shake timer.
 */
#include "levels/workshop/Workshop_Tool_AutoWashing.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/AudioController.h"

namespace levels::workshop {

namespace {
constexpr const char* kRunningRoutine = "AutoWashing";
}

void Workshop_Tool_AutoWashing::OnObjectAnimation_ShowStart(toolkit::ObjectAnimation*) {}

void Workshop_Tool_AutoWashing::OnObjectAnimation_ShowComplete(toolkit::ObjectAnimation*) {
  if (OnAutoWashingAnimation_ShowComplete) OnAutoWashingAnimation_ShowComplete();
  SetAnimations(true);
  // Stopping the routine by name first keeps a second arrival from running two washes at once.
  StopRoutine(kRunningRoutine);
  StartRoutine(kRunningRoutine, RunningRoutine());
}

void Workshop_Tool_AutoWashing::OnObjectAnimation_HideStart(toolkit::ObjectAnimation*) {
  if (OnAutoWashingAnimation_HideStart) OnAutoWashingAnimation_HideStart();
}

void Workshop_Tool_AutoWashing::OnObjectAnimation_HideComplete(toolkit::ObjectAnimation*) {
  if (OnAutoWashingAnimation_HideComplete) OnAutoWashingAnimation_HideComplete();
}

void Workshop_Tool_AutoWashing::SetAnimations(bool on) {
  for (const engine::Ref<toolkit::SpriteAnimator>& ref : list_spriteAnimator) {
    toolkit::SpriteAnimator* animator = ref.get();
    if (!animator) continue;
    // An animator with no `selfSprite` set falls back to the renderer on its own object.
    engine::SpriteRenderer* renderer = animator->selfSprite ? animator->selfSprite.get()
                                                            : animator->GetComponent<engine::SpriteRenderer>();
    if (renderer) renderer->SetEnabled(on);
    if (on)
      animator->Play();
    else
      animator->Stop();
  }
}

engine::Routine Workshop_Tool_AutoWashing::RunningRoutine() {
  m_isRunning = true;
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  if (audio && soundType != toolkit::SOUND_TYPE::NONE) audio->PlaySoundLoop(soundType, kSoundFade);
  float elapsed = 0;
  // The first frame always reports, so a machine with no running time still says it started (progress 0);
  // a positive running time ends on a report of 1.
  do {
    elapsed += engine::Time::deltaTime();
    // With `washingTime` 5, an elapsed 1.25 s reports 0.25, and a last frame landing on 5.02 s is
    // clamped to 1.
    const float progress = washingTime > 0 ? std::clamp(elapsed / washingTime, 0.0f, 1.0f) : 0.0f;
    if (OnAutoWashing_Processing) OnAutoWashing_Processing(progress);
    co_await engine::NextFrame{};
  } while (elapsed < washingTime);
  m_isRunning = false;
  // The controller is fetched again because many frames have passed since the loop sound was
  // started.
  audio = toolkit::AudioController::instance;
  if (audio && soundType != toolkit::SOUND_TYPE::NONE) audio->StopSound(soundType, kSoundFade);
  SetAnimations(false);
  Hide();
}

}  // namespace levels::workshop
