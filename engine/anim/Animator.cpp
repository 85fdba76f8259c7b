/*
 * Runs a state machine on top of the clip player. Each frame AdvanceAnimation enters the default
 * state if there is none, steps the clip and then takes at most one transition. state_ and
 * triggers_ are indexes and flags for the lists in machine_, so they are reset whenever the
 * machine changes. Clips are always asked from controller_, which lets an override controller swap
 * them while the machine, and with it the current state, stays the same.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Overrides set before this point were only stored; later ones start loading in SetClipOverrides.
void Animator::Awake() {
  awake_ = true;
  if (!overrides_.clips.empty()) StartOverrideLoads();
}

void Animator::OnDisable() {
  AnimationPlayer::OnDisable();
  if (keepAnimatorStateOnDisable) return;
  state_ = -1;
  std::fill(triggers_.begin(), triggers_.end(), false);
  // Besides dropping the clip, this raises the generation, so a StepClip that caused the disabling
  // returns false and AdvanceAnimation does not go on with state_ at -1.
  EndClip();
}

void Animator::SetControllerPath(std::string path) {
  controllerPath_ = std::move(path);
  // When the load gives nothing, the path is remembered but the current controller stays.
  if (auto controller = AnimationAssets::LoadController(controllerPath_)) SetRuntimeAnimatorController(controller);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  auto machine = controller ? controller->stateMachine() : nullptr;
  // An override controller returns the machine of its base, so comparing pointers recognises it.
  // Two missing machines do not count as the same and take the full reset.
  const bool sameMachine = machine && machine == machine_;
  controller_ = std::move(controller);
  machine_ = std::move(machine);
  if (sameMachine) {
    if (const AnimatorState* s = state()) {
      AnimationClipRef clip = controller_->ClipFor(*s);
      // An unchanged clip keeps its binding and plays on undisturbed.
      if (clip != playingClip()) {
        ReplaceClip(clip, clip ? clip->wrapMode() : WrapMode::Once);
        if (clip) stateTime_ = clipTime();
      }
    }
    return;
  }
  // One flag for each trigger of the new machine, all cleared, since old indexes mean nothing in
  // it.
  triggers_.assign(machine_ ? machine_->triggers().size() : 0, false);
  state_ = -1;
  EndClip();
}

const AnimatorState* Animator::state() const {
  if (!machine_ || state_ < 0 || state_ >= static_cast<int>(machine_->states().size())) return nullptr;
  return &machine_->states()[state_];
}

float Animator::StateLength() const {
  const AnimationClipRef& clip = playingClip();
  return clip ? clip->length() : 0.0f;
}

float Animator::NormalizedTime() const {
  if (state_ < 0) return 0;
  const float length = StateLength();
  // Not wrapped: 5 seconds into a 2 second clip gives 2.5. A state with no clip or no length
  // counts as finished, so an exit time of up to 1 is met at once.
  return length > 0 ? static_cast<float>(stateTime_ / length) : 1.0f;
}

// Warns once for each unknown name, and the list of reported names is kept when the controller
// changes. IsTriggerSet looks the name up itself and so stays silent.
int Animator::TriggerIndex(std::string_view name) const {
  const int index = machine_ ? machine_->FindTrigger(name) : -1;
  if (index < 0 && std::find(reportedTriggers_.begin(), reportedTriggers_.end(), name) == reportedTriggers_.end()) {
    const_cast<Animator*>(this)->reportedTriggers_.emplace_back(name);
    Log::Warning("Animator on '" + gameObject()->name() + "': no trigger '" + std::string(name) +
                 (machine_ ? "' in controller '" + machine_->name() + "'" : "' (no controller)"));
  }
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  // The flag stays up until a transition uses it, ResetTrigger clears it, the animator is disabled
  // without keeping its state, or the machine changes.
  if (const int i = TriggerIndex(name); i >= 0) triggers_[i] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int i = TriggerIndex(name); i >= 0) triggers_[i] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = machine_ ? machine_->FindTrigger(name) : -1;
  return i >= 0 && triggers_[i];
}

bool Animator::HasState(std::string_view stateName) const { return machine_ && machine_->FindState(stateName) >= 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int index = machine_ ? machine_->FindState(stateName) : -1;
  if (index < 0 || layer > 0) {
    Log::Warning("Animator on '" + gameObject()->name() + "': cannot play state '" + std::string(stateName) +
                 "' on layer " + std::to_string(layer) + (machine_ ? "" : " (no controller)"));
    return;
  }
  AnimationClipRef clip = controller_->ClipFor(machine_->states()[index]);
  // A normalised 0.4 of a 5 second clip starts at second 2. Negative results are raised to 0 in
  // Enter.
  Enter(index, clip ? static_cast<double>(normalizedTime) * clip->length() : 0.0);
}

// Needs a controller and a valid state index. It restarts the state even if it is the current one,
// and leaves the triggers alone.
void Animator::Enter(int index, double seconds) {
  state_ = index;
  stateTime_ = std::max(0.0, seconds);
  stateFresh_ = true;
  AnimationClipRef clip = controller_->ClipFor(machine_->states()[index]);
  if (clip) {
    // Read before the move below: arguments of one call have no fixed order, so clip could already
    // be empty there.
    const WrapMode wrap = clip->wrapMode();
    BeginClip(std::move(clip), stateTime_, wrap);
  } else {
    EndClip();
  }
}

// Transitions from any state win over those of the current state, and within each group the first
// in the list wins. One with both a trigger and an exit time needs both.
const AnimatorTransition* Animator::FindTransition() const {
  const float normalized = NormalizedTime();
  auto ready = [&](const AnimatorTransition& t) {
    if (t.trigger >= 0 && !triggers_[t.trigger]) return false;
    // As the time is unwrapped, an exit time of 1 stays met through all later passes of a loop.
    if (t.hasExitTime && normalized < t.exitTime) return false;
    return true;
  };
  for (const AnimatorTransition& t : machine_->transitions())
    if (t.from == AnimatorTransition::kAnyState && (t.to != state_ || t.canTransitionToSelf) && ready(t)) return &t;
  for (const AnimatorTransition& t : machine_->transitions())
    if (t.from == state_ && ready(t)) return &t;
  return nullptr;
}

void Animator::AdvanceAnimation(float deltaTime) {
  if (!machine_ || machine_->states().empty()) return;
  if (state_ < 0) Enter(machine_->defaultState(), 0);
  // The speeds multiply: a frame of 0.02 at speed 2 in a state of speed 0.5 advances 0.02 seconds.
  const double seconds = static_cast<double>(deltaTime) * speed * machine_->states()[state_].speed;
  const bool fresh = stateFresh_;
  // Cleared before the step, so that a Play from an event can set it again for its own state.
  stateFresh_ = false;
  if (playingClip()) {
    if (!StepClip(seconds)) return;  // an event took over (played a state, destroyed us)
    stateTime_ = clipTime();
  } else if (!fresh) {
    // A state without a clip still keeps time, and like a clip it does not advance on its first
    // frame.
    stateTime_ = std::max(0.0, stateTime_ + seconds);
  }
  // One transition a frame; the new state shows its first frame at once.
  if (const AnimatorTransition* t = FindTransition()) {
    // Cleared before StepClip(0), whose events may set the same trigger again. Those events may
    // also replace the machine that t points into, so t is not used after it.
    if (t->trigger >= 0) triggers_[t->trigger] = false;
    Enter(t->to, 0);
    stateFresh_ = false;
    if (playingClip()) StepClip(0);
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (const AnimatorState* s = state()) {
    info.name = s->name;
    info.normalizedTime = NormalizedTime();
    info.length = StateLength();
    info.speed = s->speed;
    info.loop = playingClip() && playingClip()->isLooping();
  }
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int /*layer*/) const {
  // Empty also before the first state is entered, so check it before taking element 0.
  if (!playingClip()) return {};
  return {AnimatorClipInfo{playingClip(), 1}};
}

void Animator::SetClipOverrides(AnimationClipOverrides overrides) {
  overrides_ = std::move(overrides);
  if (awake_) StartOverrideLoads();
}

void Animator::StartOverrideLoads() {
  // Callbacks of an earlier round see a different number and drop their clip. An empty set
  // therefore only cancels loads under way; replacements already applied stay.
  const unsigned round = ++overrideRound_;
  // Set to the full count before the first load starts, so the count cannot reach 0 until each
  // load has reported.
  overridesPending_ = static_cast<int>(overrides_.clips.size());
  // Shared by the callbacks, each filling its own index, so the order of arrival does not matter.
  auto results = std::make_shared<std::vector<AnimationClipRef>>(overrides_.clips.size());
  for (size_t i = 0; i < overrides_.clips.size(); ++i) {
    AnimationAssets::LoadClipAsync(overrides_.clips[i].second, [self = Ref<Animator>(this), round, i, results](
                                                                   AnimationClipRef clip) {
      Animator* animator = self.get();
      if (!animator || animator->overrideRound_ != round) return;
      (*results)[i] = std::move(clip);
      if (--animator->overridesPending_ == 0) animator->ApplyOverrideClips(*results);
    });
  }
}

void Animator::ApplyOverrideClips(const std::vector<AnimationClipRef>& clips) {
  if (!controller_) return;
  // Copies the replacements controller_ already has, so earlier ones survive unless the same name
  // is set again.
  auto controller = std::make_shared<AnimatorOverrideController>(controller_);
  const auto& originals = machine_->states();
  for (size_t i = 0; i < clips.size() && i < overrides_.clips.size(); ++i) {
    const auto& [name, path] = overrides_.clips[i];
    if (!clips[i]) {
      Log::Warning("Animator on '" + gameObject()->name() + "': override clip '" + path + "' for '" + name +
                   "' did not load; the original plays");
      continue;
    }
    const bool known = std::any_of(originals.begin(), originals.end(), [&original = name](const AnimatorState& s) {
      return s.motion && s.motion->name() == original;
    });
    if (!known)
      Log::Warning("Animator on '" + gameObject()->name() + "': controller '" + machine_->name() +
                   "' has no clip '" + name + "' to override");
    controller->Set(name, clips[i]);
  }
  // The machine is shared, so this swaps the clip of the running state in place and keeps its
  // time.
  SetRuntimeAnimatorController(std::move(controller));
}

}  // namespace engine
