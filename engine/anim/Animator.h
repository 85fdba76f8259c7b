// Plays a state machine on its object: each state shows a clip; triggers and finished clips move it between
// states. Clips may be swapped per object by an override controller, e.g. one whose clips load asynchronously.
//
//   animator->SetTrigger("move_Smile");
//   animator->Play("Idle", 0, 0.4f);
//   if (animator->GetCurrentAnimatorClipInfo(0)[0].clip->name() != "Happy") animator->SetTrigger("happy");
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;           // empty when nothing plays
  float normalizedTime = 0;   // 0 at the start, 1 at the end of the first pass, 2.5 halfway through the third
  float length = 0;           // seconds of the state's clip
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

struct AnimatorClipInfo {
  AnimationClipRef clip;
  float weight = 1;
};

// Replacement clips by original clip name: {"idle_x": "Animation/car_1/idle_x", ...}.
struct AnimationClipOverrides {
  std::vector<std::pair<std::string, std::string>> clips;
};

class Animator final : public AnimationPlayer {
 public:
  const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Takes effect at once. When the new controller has the same state machine (an override of it), the state
  // and its time are kept and only the clips change; otherwise the animator starts again from the default state.
  void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);
  // Loads the controller at that resource path (a template field).
  void SetControllerPath(std::string path);
  const std::string& controllerPath() const { return controllerPath_; }
  // Loads the replacement clips asynchronously and applies them in one step when the last has arrived;
  // until then the original clips play. A clip that does not load keeps its original.
  void SetClipOverrides(AnimationClipOverrides overrides);
  bool overridesPending() const { return overridesPending_ > 0; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Starts a state at once at a normalised time; layer is accepted for familiarity (one layer, 0 or -1).
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  bool HasState(std::string_view stateName) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;

  float speed = 1;
  // By default disabling the animator (or deactivating its object) forgets the state and the triggers,
  // and it starts again from the default state.
  bool keepAnimatorStateOnDisable = false;

  void Awake() override;
  void OnDisable() override;

 protected:
  void AdvanceAnimation(float deltaTime) override;

 private:
  void Enter(int state, double seconds);
  const AnimatorState* state() const;
  float StateLength() const;
  float NormalizedTime() const;
  const AnimatorTransition* FindTransition() const;
  int TriggerIndex(std::string_view name) const;
  void StartOverrideLoads();
  void ApplyOverrideClips(const std::vector<AnimationClipRef>& clips);

  std::shared_ptr<const RuntimeAnimatorController> controller_;
  std::shared_ptr<const AnimatorController> machine_;
  std::string controllerPath_;
  std::vector<bool> triggers_;
  int state_ = -1;
  double stateTime_ = 0;
  AnimationClipOverrides overrides_;
  int overridesPending_ = 0;
  unsigned overrideRound_ = 0;
  bool stateFresh_ = false;
  bool awake_ = false;
  std::vector<std::string> reportedTriggers_;
};

}  // namespace engine
