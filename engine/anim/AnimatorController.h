// State machines for Animator: states with clips, trigger parameters, transitions, and per-object overrides
// that swap clips by name while keeping the states.
//
// Stored as JSON (see docs/animation.md):
//   {"name": "Car", "triggers": ["move_Smile", "Wonder"], "defaultState": "idle_x",
//    "states": [{"name": "idle_x", "clip": "Animation/Car/idle_x", "speed": 1}, ...],
//    "transitions": [{"from": "*", "to": "Wonder", "trigger": "Wonder"},
//                    {"from": "Wonder", "to": "idle_Normal", "exitTime": 1}]}
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController;

struct AnimatorState {
  std::string name;
  std::string clipPath;
  AnimationClipRef motion;  // null when the clip did not load: the state then shows nothing and ends at once
  float speed = 1;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  int trigger = -1;  // index into triggers(), or -1
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  bool canTransitionToSelf = true;  // any-state transitions into the current state restart it
};

// What an Animator plays: a state machine and the clip each state shows.
class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  virtual std::shared_ptr<const AnimatorController> stateMachine() const = 0;
  // The clip that plays for a state (after overrides).
  virtual AnimationClipRef ClipFor(const AnimatorState& state) const = 0;
  // Every clip the states show (after overrides), each once, in state order.
  std::vector<AnimationClipRef> animationClips() const;
};

class AnimatorController final : public RuntimeAnimatorController,
                                 public std::enable_shared_from_this<AnimatorController> {
 public:
  using ClipLoader = std::function<AnimationClipRef(std::string_view path)>;
  // Reads a controller, loading each state's clip through loadClip. Null on failure with error set to the
  // place inside the document and what was wrong.
  static std::shared_ptr<AnimatorController> Read(const JsonView& json, std::string_view defaultName,
                                                  const ClipLoader& loadClip, std::string& error);
  // For controllers built in code: states and triggers first, then transitions.
  explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}
  int AddState(std::string name, AnimationClipRef clip, float speed = 1);
  int AddTrigger(std::string name);
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(transition); }
  void SetDefaultState(int index) { defaultState_ = index; }

  // Controllers are owned by shared pointers (std::make_shared).
  std::shared_ptr<const AnimatorController> stateMachine() const override { return shared_from_this(); }
  AnimationClipRef ClipFor(const AnimatorState& state) const override { return state.motion; }

  const std::string& name() const { return name_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;
  int FindTrigger(std::string_view name) const;

 private:
  std::string name_;
  std::vector<AnimatorState> states_;
  std::vector<std::string> triggers_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

// The states of another controller with some of its clips replaced, matched by the original clip's name.
// Built from an override, it starts from that override's replacements and its state machine.
class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> controller);

  // The replacement for the clip of that name; null removes it (the original plays).
  void Set(std::string_view originalClipName, AnimationClipRef replacement);
  AnimationClipRef Get(std::string_view originalClipName) const;
  // (original, replacement) pairs in one step; pairs with a null replacement keep the original.
  void ApplyOverrides(const std::vector<std::pair<AnimationClipRef, AnimationClipRef>>& overrides);
  size_t overridesCount() const { return overrides_.size(); }

  std::shared_ptr<const AnimatorController> stateMachine() const override { return base_; }
  AnimationClipRef ClipFor(const AnimatorState& state) const override;

 private:
  std::shared_ptr<const AnimatorController> base_;
  std::map<std::string, AnimationClipRef, std::less<>> overrides_;
};

}  // namespace engine
