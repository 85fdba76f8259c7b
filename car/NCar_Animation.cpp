#include "car/NCar_Animation.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "car/NCar_General.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace car {

namespace {
constexpr const char* kCachingRoutine = "CacheAnimationClips";
constexpr const char* kReturnRoutine = "ReturnAfterWonder";
constexpr std::array<std::string_view, 9> kTriggerNames = {
    "idle_x", "idle_Doing", "idle_Happy", "idle_Normal", "idle_Sad", "idle_Smile", "move_Sad", "move_Smile", "Wonder"};
}  // namespace

std::string_view NCar_Animation::GetName(TRIGGER_TYPE tType) {
  const auto index = static_cast<size_t>(tType);
  return index < kTriggerNames.size() ? kTriggerNames[index] : std::string_view{};
}

std::string NCar_Animation::ClipPath(int carId, std::string_view clipName) {
  // Car folders are numbered from 1.
  return "Animation/car_" + std::to_string(carId + 1) + "/" + std::string(clipName);
}

void NCar_Animation::Init(NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  StartCaching();
}

void NCar_Animation::StartCaching() {
  if (!carGeneral || isCaching || IsRoutineRunning(kCachingRoutine)) return;
  // A parked (inactive) car cannot run routines; OnEnable starts the caching when the car shows again.
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(kCachingRoutine, CacheAnimationClips(carGeneral->carId));
}

engine::Routine NCar_Animation::CacheAnimationClips(int carId) {
  if (isCaching) co_return;
  if (!carAnimator || !carAnimator->runtimeAnimatorController()) {
    engine::Log::Warning("NCar_Animation on '" + gameObject()->name() +
                         (carAnimator ? "': its animator has no controller" : "': no animator") +
                         "; the car keeps its pose");
    co_return;
  }
  const std::shared_ptr<const engine::RuntimeAnimatorController> shared = carAnimator->runtimeAnimatorController();
  auto carController = std::make_shared<engine::AnimatorOverrideController>(shared);
  std::vector<engine::AnimationClipRef> sharedClips = shared->animationClips();
  std::erase(sharedClips, nullptr);
  // Every load starts at once; the pairs are still taken in the controller's clip order.
  std::vector<std::shared_ptr<engine::AnimationClipRequest>> requests;
  requests.reserve(sharedClips.size());
  for (const engine::AnimationClipRef& clip : sharedClips)
    requests.push_back(engine::AnimationAssets::LoadClipAsync(ClipPath(carId, clip->name())));
  std::vector<std::pair<engine::AnimationClipRef, engine::AnimationClipRef>> pairs;
  for (size_t i = 0; i < sharedClips.size(); ++i) {
    while (!requests[i]->isDone()) co_await engine::NextFrame{};
    // A clip the car lacks (null) leaves the shared one in effect; the loader has logged why.
    pairs.emplace_back(sharedClips[i], requests[i]->clip());
  }
  carController->ApplyOverrides(pairs);
  // Same state machine: the animator keeps its state and time and only swaps the clips.
  carAnimator->SetRuntimeAnimatorController(std::move(carController));
  isCaching = true;
}

void NCar_Animation::SetTrigger(TRIGGER_TYPE tType) {
  if (tType == curTriggerType) return;
  curTriggerType = tType;
  if (carAnimator) carAnimator->SetTrigger(GetName(tType));
}

float NCar_Animation::WonderLength() const {
  if (!carAnimator || !carAnimator->runtimeAnimatorController()) return 0;
  for (const engine::AnimationClipRef& clip : carAnimator->runtimeAnimatorController()->animationClips())
    if (clip && clip->name() == "Wonder") return clip->length();
  return 0;
}

void NCar_Animation::SetWonder() {
  if (curTriggerType == TRIGGER_TYPE::Wonder) return;
  const float length = WonderLength();
  // A Wonder sent while an earlier one is still pending keeps the mood from before the first.
  if (!isSetDelay) oldTriggerType = curTriggerType;
  // Only one timed return at a time, counted from the latest Wonder, so no earlier timer cuts it short.
  StopRoutine(kReturnRoutine);
  SetTrigger(TRIGGER_TYPE::Wonder);
  StartRoutine(kReturnRoutine, ReturnAfterWonder(length));
}

engine::Routine NCar_Animation::ReturnAfterWonder(float length) {
  isSetDelay = true;
  co_await engine::Seconds{length};  // resumes on a later frame even when length is 0
  SetTrigger(oldTriggerType);
  isSetDelay = false;
}

void NCar_Animation::OnEnable() { StartCaching(); }

void NCar_Animation::OnDisable() {
  curTriggerType = TRIGGER_TYPE::idle_x;
  oldTriggerType = TRIGGER_TYPE::idle_x;
  // The timed return dies with the disable; without this a later Wonder would think one still pending.
  StopRoutine(kReturnRoutine);
  isSetDelay = false;
}

}  // namespace car
