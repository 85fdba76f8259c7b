// The common part of Animator and the legacy Animation: one clip playing on this object, advanced once a
// frame in the animation phase (after LateUpdate), sampled onto the object and its children, with its events.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;
class ClipBinding;

// The clip time (seconds within 0..length) that an unwrapped playing time shows.
float ClipLocalTime(const AnimationClip& clip, WrapMode wrap, double time);

class AnimationPlayer : public Component {
 public:
  AnimationPlayer();
  ~AnimationPlayer() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class AnimationSystem;
  // Called once a frame while enabled and active, with the scaled frame time.
  virtual void AdvanceAnimation(float deltaTime) = 0;

  // Starts a clip at time (seconds since its start); the next step shows it there without advancing.
  void BeginClip(AnimationClipRef clip, double time, WrapMode wrap);
  // Swaps the clip that plays, keeping the time (an override arrived).
  void ReplaceClip(AnimationClipRef clip, WrapMode wrap);
  void EndClip();
  // Advances the clip by seconds, shows it, then fires the events it passed (each exactly once per pass, also
  // when the step jumps over several). False when an event destroyed this component or began another clip.
  bool StepClip(double seconds);

  const AnimationClipRef& playingClip() const { return clip_; }
  double clipTime() const { return time_; }
  WrapMode clipWrap() const { return wrap_; }

 private:
  void FireEvents(double from, double to, bool includeFrom);

  AnimationClipRef clip_;
  std::unique_ptr<ClipBinding> binding_;
  double time_ = 0;
  WrapMode wrap_ = WrapMode::Once;
  bool fresh_ = false;
  unsigned generation_ = 0;
  int systemSlot_ = -1;
  std::set<std::string> reported_;
};

}  // namespace engine
