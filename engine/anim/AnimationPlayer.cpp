/*
 * Turns a running, unwrapped time into a sampled pose and a series of events for one clip.
 * StepClip moves time_, samples the binding at the wrapped time and hands the stretch just covered
 * to FireEvents. Sampling and event receivers can end, restart or destroy this player, so
 * BeginClip and EndClip raise generation_, and a step that sees the count change stops at once.
 * systemSlot_ is the player's place in AnimationSystem, -1 while it has none.
 */
#include "engine/anim/AnimationPlayer.h"

#include <cmath>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A step over thousands of passes of a tiny looping clip fires the events of the last passes only.
constexpr double kMaxPassesPerStep = 1000;

}  // namespace

float ClipLocalTime(const AnimationClip& clip, WrapMode wrap, double time) {
  const double length = clip.length();
  // Also keeps a zero length away from fmod below.
  if (!(length > 0) || time <= 0) return 0;
  switch (wrap) {
    // Exactly at the end a loop already shows 0, whereas Once shows the last frame.
    case WrapMode::Loop: return static_cast<float>(std::fmod(time, length));
    case WrapMode::PingPong: {
      const double u = std::fmod(time, 2 * length);
      // With length 2, time 3 is on the way back: u = 3, so 4 - 3 shows second 1.
      return static_cast<float>(u > length ? 2 * length - u : u);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return static_cast<float>(std::min(time, length));
}

AnimationPlayer::AnimationPlayer() = default;

AnimationPlayer::~AnimationPlayer() {
  // The slot is still held if OnDisable did not run first. World::Current() may be null here, so
  // it is tested instead of using World::Get().
  if (systemSlot_ >= 0)
    if (World* w = World::Current())
      if (AnimationSystem* s = w->FindService<AnimationSystem>()) s->Remove(systemSlot_);
}

void AnimationPlayer::OnEnable() {
  if (systemSlot_ < 0) systemSlot_ = World::Get().Service<AnimationSystem>().Add(this);
}

void AnimationPlayer::OnDisable() {
  if (systemSlot_ < 0) return;
  if (AnimationSystem* s = World::Get().FindService<AnimationSystem>()) s->Remove(systemSlot_);
  systemSlot_ = -1;
}

void AnimationPlayer::BeginClip(AnimationClipRef clip, double time, WrapMode wrap) {
  ++generation_;
  clip_ = std::move(clip);
  binding_ = clip_ ? std::make_unique<ClipBinding>(gameObject(), clip_, reported_) : nullptr;
  time_ = std::max(0.0, time);
  // A clip without length must not loop, because FireEvents divides by the length in the looping
  // modes.
  wrap_ = clip_ && !(clip_->length() > 0) ? WrapMode::Once : wrap;
  fresh_ = true;
}

// With both clips present, generation_ and fresh_ stay as they are: a step in progress carries on
// and the start event is not fired again.
void AnimationPlayer::ReplaceClip(AnimationClipRef clip, WrapMode wrap) {
  if (!clip_ || !clip) {
    BeginClip(std::move(clip), time_, wrap);
    return;
  }
  clip_ = std::move(clip);
  binding_ = std::make_unique<ClipBinding>(gameObject(), clip_, reported_);
  wrap_ = clip_->length() > 0 ? wrap : WrapMode::Once;
}

void AnimationPlayer::EndClip() {
  ++generation_;
  clip_ = nullptr;
  binding_ = nullptr;
  fresh_ = false;
}

bool AnimationPlayer::StepClip(double seconds) {
  if (!clip_) return true;
  const double from = time_;
  const bool fresh = fresh_;
  // A fresh clip is shown where it began. A negative step stops at 0 and fires nothing, since no
  // event lies after from and up to an earlier to.
  if (!fresh) time_ = std::max(0.0, time_ + seconds);
  fresh_ = false;
  const unsigned generation = generation_;
  // Sampling may deactivate objects (this one too: OnDisable ends or changes the clip) but destroys nothing.
  if (binding_) binding_->Sample(ClipLocalTime(*clip_, wrap_, time_));
  if (generation != generation_) return false;
  if (clip_->events().empty()) return true;
  Ref<Component> self(this);
  FireEvents(from, time_, fresh);
  // self is tested first, because generation_ cannot be read once an event has destroyed this
  // component.
  return self && generation == generation_;
}

void AnimationPlayer::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClipRef clip = clip_;  // an event may begin another clip
  const double length = clip->length();
  std::vector<const AnimationEvent*> passed;
  auto consider = [&](const AnimationEvent& e, double at) {
    // The stretch excludes from and includes to, so an event on the border of two steps fires in
    // the first one only. includeFrom adds the starting point of a fresh clip.
    if ((at > from || (includeFrom && at == from)) && at <= to) passed.push_back(&e);
  };
  const auto& events = clip->events();
  if (wrap_ == WrapMode::Loop || wrap_ == WrapMode::PingPong) {
    // One pass early, because an event at the very end of a pass falls on the start of the next.
    // With length 2 and a fresh start at 4, the event at 2 of pass 1 lies at 1 * 2 + 2 = 4.
    double first = std::floor(from / length) - 1;
    const double last = std::floor(to / length);
    first = std::max(first, last - kMaxPassesPerStep);
    for (double k = std::max(0.0, first); k <= last; ++k) {
      const bool backwards = wrap_ == WrapMode::PingPong && std::fmod(k, 2.0) == 1.0;
      if (!backwards) {
        for (const AnimationEvent& e : events) {
          // A ping-pong turn at the start passes the events at 0 once, on the way back.
          if (wrap_ == WrapMode::PingPong && k > 0 && e.time == 0) continue;
          consider(e, k * length + e.time);
        }
      } else {
        // Reversed, so that events listed by time are passed in playing order. With length 2, an
        // event at 0.5 comes at 0.5, then at 2 + 1.5 = 3.5 on the way back.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
          if (it->time >= length) continue;  // passed at the turn, on the way out
          consider(*it, k * length + (length - it->time));
        }
      }
    }
  } else {
    for (const AnimationEvent& e : events) consider(e, e.time);
  }
  if (passed.empty()) return;

  std::vector<IAnimationEventReceiver*> receivers;
  for (const auto& c : gameObject()->components())
    if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get()); r && !c->IsDestroying()) receivers.push_back(r);
  if (receivers.empty()) {
    const std::string message = "Animation: clip '" + clip->name() + "' on '" + gameObject()->name() +
                                "' sends event '" + passed.front()->functionName + "' but no component receives it";
    // The whole message is the key, so another clip, object or first event name warns again.
    if (reported_.insert(message).second) Log::Warning(message);
    return;
  }
  const unsigned generation = generation_;
  Ref<Component> self(this);
  for (const AnimationEvent* e : passed) {
    for (IAnimationEventReceiver* r : receivers) {
      r->OnAnimationEvent(*e);
      if (!self || generation != generation_) return;
    }
  }
}

}  // namespace engine
