/*
 * Creates tweens, adjusts them through handles and advances them once per frame. The factory
 * functions pack typed values into four floats and hand them to TweenManager::Create, which only
 * stores them; the start value is read on the first step after the delay, so chained setters still
 * take effect. A handle holds a slot and a generation and looks the tween up again on each call.
 * Advance computes the eased value, applies it and then runs the callbacks, while Finish frees the
 * slot and changes its generation so that old handles stop matching.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
using Values = TweenManager::Values;

TweenManager& Manager() { return World::Get().Service<TweenManager>(); }

Values Pack(float v) { return {v, 0, 0, 0}; }
Values Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
Values Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Values Pack(Color c) { return {c.r, c.g, c.b, c.a}; }

// Straight-line length over the first n components, used to turn a speed into a duration. For
// rotations the unit is degrees.
float Distance(const Values& a, const Values& b, int n) {
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

// Passes an empty "from", because BeginIfNeeded reads the start from the transform. Without a
// target the returned handle has generation 0, and setters chained onto it do nothing.
TweenHandle TransformTween(TweenManager::Kind kind, Transform* target, Vector3 to, float duration) {
  if (!target) {
    Log::Warning("Tween: no target transform; nothing tweens");
    return {};
  }
  return Manager().Create(kind, target->gameObject(), target, {}, Pack(to), 3, duration);
}

// Wraps the typed step in one that takes packed values, so the manager needs a single callback
// type. An empty step stays empty: the tween then applies nothing but still keeps time and runs
// its callbacks.
template <class T>
TweenHandle ValueTween(GameObject* owner, T from, T to, int components, float duration, std::function<void(T)> step) {
  if (!owner) {
    Log::Warning("Tween: a value tween needs an owner object; nothing tweens");
    return {};
  }
  std::function<void(const Values&)> adapter;
  if (step) {
    adapter = [step = std::move(step)](const Values& v) {
      // The choice must be made at compile time, since step accepts only T and the other branches
      // would not compile.
      if constexpr (std::is_same_v<T, float>) step(v[0]);
      else if constexpr (std::is_same_v<T, Vector2>) step(Vector2(v[0], v[1]));
      else if constexpr (std::is_same_v<T, Vector3>) step(Vector3(v[0], v[1], v[2]));
      else step(Color(v[0], v[1], v[2], v[3]));
    };
  }
  return Manager().Create(TweenManager::Kind::Value, owner, nullptr, Pack(from), Pack(to), components, duration,
                          std::move(adapter));
}
}  // namespace

// ---------------------------------------------------------------- handle

#define TWEEN_SET(body)                                                   \
  if (World::Current()) {                                                 \
    if (TweenManager::Data* d = Manager().Find(slot_, generation_)) body; \
  }                                                                       \
  return *this

// Like the setters below, finds the tween anew through slot and generation, and leaves things
// alone if it has ended or no world exists.
TweenHandle& TweenHandle::SetEase(Ease ease) { TWEEN_SET(d->ease = ease); }
// Negative and NaN delays both fail the comparison and become 0.
TweenHandle& TweenHandle::SetDelay(float seconds) { TWEEN_SET(d->delay = seconds > 0 ? seconds : 0); }
// A count of 0 plays once; any negative count repeats for ever.
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  TWEEN_SET({
    d->loops = count == 0 ? 1 : count;
    d->loopType = type;
  });
}
// Read once, in BeginIfNeeded, so it has no effect after the first step.
TweenHandle& TweenHandle::SetSpeedBased(bool on) { TWEEN_SET(d->speedBased = on); }
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool on) { TWEEN_SET(d->ignoreTimeScale = on); }
TweenHandle& TweenHandle::SetId(std::string id) { TWEEN_SET(d->id = std::move(id)); }
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) { TWEEN_SET(d->onComplete = std::move(callback)); }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) { TWEEN_SET(d->onUpdate = std::move(callback)); }
#undef TWEEN_SET

bool TweenHandle::IsActive() const { return World::Current() && Manager().Find(slot_, generation_) != nullptr; }

// The generation is checked here because the manager's Kill takes a bare slot, which may by now
// hold a newer tween.
void TweenHandle::Kill(bool complete) {
  if (World::Current() && Manager().Find(slot_, generation_)) Manager().Kill(slot_, complete);
}

// ---------------------------------------------------------------- factory

TweenHandle Tween::Move(Transform* t, Vector3 to, float duration) {
  return TransformTween(TweenManager::Kind::Position, t, to, duration);
}
TweenHandle Tween::MoveLocal(Transform* t, Vector3 to, float duration) {
  return TransformTween(TweenManager::Kind::LocalPosition, t, to, duration);
}
TweenHandle Tween::Scale(Transform* t, Vector3 to, float duration) {
  return TransformTween(TweenManager::Kind::Scale, t, to, duration);
}
TweenHandle Tween::Rotate(Transform* t, Vector3 toEuler, float duration) {
  return TransformTween(TweenManager::Kind::Rotation, t, toEuler, duration);
}
TweenHandle Tween::Value(GameObject* o, float from, float to, float d, std::function<void(float)> step) {
  return ValueTween<float>(o, from, to, 1, d, std::move(step));
}
TweenHandle Tween::Value(GameObject* o, Vector2 from, Vector2 to, float d, std::function<void(Vector2)> step) {
  return ValueTween<Vector2>(o, from, to, 2, d, std::move(step));
}
TweenHandle Tween::Value(GameObject* o, Vector3 from, Vector3 to, float d, std::function<void(Vector3)> step) {
  return ValueTween<Vector3>(o, from, to, 3, d, std::move(step));
}
TweenHandle Tween::Value(GameObject* o, Color from, Color to, float d, std::function<void(Color)> step) {
  return ValueTween<Color>(o, from, to, 4, d, std::move(step));
}

int Tween::Kill(GameObject* target, bool complete) {
  if (!target) return 0;
  return Manager().KillWhere([target](const TweenManager::Data& d) { return d.target.get() == target; }, complete);
}
int Tween::KillById(const std::string& id, bool complete) {
  return Manager().KillWhere([&id](const TweenManager::Data& d) { return d.id == id; }, complete);
}
// Stops without completing: no end values are applied and no completion callbacks run.
int Tween::KillAll() {
  return Manager().KillWhere([](const TweenManager::Data&) { return true; }, false);
}
bool Tween::IsTweening(GameObject* target) { return target && Manager().IsTweening(target); }
int Tween::activeCount() { return Manager().activeCount(); }

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() {
  // The callback captures this, so the destructor has to remove the system before the manager goes
  // away.
  systemId_ = World::Get().AddSystem(FramePhase::Tweens, [this] { Advance(); });
}

TweenManager::~TweenManager() {
  if (World* w = World::Current()) w->RemoveSystem(systemId_);
}

TweenHandle TweenManager::Create(Kind kind, GameObject* target, Transform* transform, const Values& from,
                                 const Values& to, int components, float duration,
                                 std::function<void(const Values&)> step) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(tweens_.size());
    tweens_.emplace_back();
  }
  Data& d = tweens_[slot];
  // Kept across the reset below; starting again at 1 would let handles of the slot's earlier
  // tweens match this one.
  const uint32_t generation = d.generation;
  d = Data{};
  d.generation = generation;
  d.alive = true;
  d.kind = kind;
  d.target = target;
  d.transform = transform;
  d.components = components;
  d.from = from;
  d.to = to;
  // Zero, negative, NaN and infinite durations all become 0, which jumps to the end on the first
  // step.
  d.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  d.step = std::move(step);
  // Without this mark, a tween made by a callback in a higher slot would already advance in the
  // same pass.
  d.fresh = advancing_;
  ++active_;
  return TweenHandle(slot, generation);
}

// Generation 0 is the empty handle. Use the pointer at once: a later Create may grow the vector
// and move the data.
TweenManager::Data* TweenManager::Find(uint32_t slot, uint32_t generation) {
  if (generation == 0 || slot >= tweens_.size()) return nullptr;
  Data& d = tweens_[slot];
  return d.alive && d.generation == generation ? &d : nullptr;
}

// Scans all slots; tweens still waiting out their delay count too.
bool TweenManager::IsTweening(const GameObject* target) const {
  for (const Data& d : tweens_)
    if (d.alive && d.target.get() == target) return true;
  return false;
}

// Dereferences the transform for all kinds but Value, so callers check first that the target is
// alive.
TweenManager::Values TweenManager::Current(const Data& d) const {
  Transform* t = d.transform;
  switch (d.kind) {
    case Kind::Position: return Pack(t->position());
    case Kind::LocalPosition: return Pack(t->localPosition());
    case Kind::Scale: return Pack(t->localScale());
    case Kind::Rotation: return Pack(t->localEulerAngles());
    case Kind::Value: return d.from;
  }
  return d.from;
}

void TweenManager::BeginIfNeeded(Data& d) {
  if (d.started) return;
  d.started = true;
  // Transform tweens start from wherever the object is when the delay has passed.
  d.start = Current(d);
  d.end = d.to;
  // From 350 to 10 degrees the end becomes 370, so the turn covers 20 degrees instead of sweeping
  // back through 340.
  if (d.kind == Kind::Rotation) {
    // Turn the short way round: the end angle is the start plus the wrapped difference.
    for (int i = 0; i < 3; ++i) d.end[i] = d.start[i] + Mathf::DeltaAngle(d.start[i], d.to[i]);
  }
  // Replaces the speed with a real duration: 6 units at speed 3 take 2 seconds. It needs the final
  // end value, so it follows the rotation step, and the started flag keeps it from running twice.
  if (d.speedBased) {
    const float speed = d.duration;
    d.duration = speed > 0 ? Distance(d.start, d.end, d.components) / speed : 0;
  }
}

void TweenManager::Apply(Data& d, const Values& v) {
  Transform* t = d.transform;
  switch (d.kind) {
    case Kind::Position: t->SetPosition({v[0], v[1], v[2]}); break;
    case Kind::LocalPosition: t->SetLocalPosition({v[0], v[1], v[2]}); break;
    case Kind::Scale: t->SetLocalScale({v[0], v[1], v[2]}); break;
    case Kind::Rotation: t->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case Kind::Value:
      if (d.step) d.step(v);
      break;
  }
}

// Clearing the callbacks releases what they captured, so a caller that still wants onComplete must
// move it out first. The new generation invalidates existing handles; a wrap to 0 is skipped
// because 0 means no tween.
void TweenManager::Finish(uint32_t slot) {
  Data& d = tweens_[slot];
  d.alive = false;
  d.step = nullptr;
  d.onUpdate = nullptr;
  d.onComplete = nullptr;
  ++d.generation;
  if (d.generation == 0) d.generation = 1;
  free_.push_back(slot);
  --active_;
}

// Completing jumps to where the last loop would have ended. If the target is gone, the tween just
// ends, without a value or a callback.
void TweenManager::Kill(uint32_t slot, bool complete) {
  Data& d = tweens_[slot];
  if (!d.alive) return;
  std::function<void()> onComplete;
  if (complete && d.target) {
    BeginIfNeeded(d);
    Values end = d.end;
    // An even number of Yoyo loops ends back at the start: two loops go out and return.
    if (d.loops > 0 && d.loopType == LoopType::Yoyo && d.loops % 2 == 0) end = d.start;
    // Each loop adds the full span: from 0 to 10 with 3 loops ends at 30.
    if (d.loops > 0 && d.loopType == LoopType::Incremental)
      for (int i = 0; i < 4; ++i) end[i] = d.start[i] + (d.end[i] - d.start[i]) * static_cast<float>(d.loops);
    Apply(d, end);
    onComplete = std::move(d.onComplete);
  }
  Finish(slot);
  // Runs after Finish, so the callback sees the handle as inactive and may create tweens, even in
  // this slot.
  if (onComplete) onComplete();
}

int TweenManager::KillWhere(const std::function<bool(const Data&)>& match, bool complete) {
  int killed = 0;
  // Works by index and reads the size again each time, because completion callbacks can add
  // tweens.
  for (uint32_t slot = 0; slot < tweens_.size(); ++slot) {
    if (tweens_[slot].alive && match(tweens_[slot])) {
      Kill(slot, complete);
      ++killed;
    }
  }
  return killed;
}

void TweenManager::Advance() {
  const Clock& clock = World::Get().clock();
  advancing_ = true;  // tweens created by callbacks during this pass start next frame
  for (uint32_t slot = 0; slot < tweens_.size(); ++slot) {
    Data* d = &tweens_[slot];
    if (!d->alive || d->fresh) continue;
    const uint32_t generation = d->generation;
    // Must come before BeginIfNeeded, which reads the transform owned by the target.
    if (!d->target) {  // its object is gone
      Finish(slot);
      continue;
    }
    const float dt = d->ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
    if (d->delay > 0) {
      // With 0.10 s of delay left and a 0.16 s frame, the delay drops to -0.06 and the tween
      // begins with 0.06 s elapsed.
      d->delay -= dt;
      if (d->delay > 0) continue;
      d->elapsed = -d->delay;  // the rest of this frame counts towards the tween
      d->delay = 0;
    } else {
      d->elapsed += dt;
    }
    // Has to precede the total below, since a speed-based tween gets its real duration here.
    BeginIfNeeded(*d);

    const bool forever = d->loops < 0;
    const float total = forever ? Mathf::Infinity : d->duration * static_cast<float>(d->loops);
    const bool done = !forever && d->elapsed >= total;
    int loop;
    float t;
    // Avoids dividing by zero and shows the end of the last loop. An endless tween of zero length
    // never finishes and applies its end value each frame.
    if (d->duration <= 0) {
      loop = forever ? 0 : d->loops - 1;
      t = 1;
    } else if (done) {
      // Uses the last loop's index, as elapsed may have run past it; Yoyo direction and
      // Incremental offset depend on it.
      loop = d->loops - 1;
      t = 1;
    } else {
      // With duration 2 and 5 s elapsed, loop is 2 and t is 0.5.
      loop = static_cast<int>(d->elapsed / d->duration);
      t = (d->elapsed - static_cast<float>(loop) * d->duration) / d->duration;
    }
    // Mirrored before easing, so the way back retraces the same curve.
    if (d->loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    const float eased = EaseValue(d->ease, t);
    Values v{};
    // Incremental shifts by whole spans: from 0 to 10, loop 2 at eased 0.5 gives 25.
    const float offset = d->loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    for (int i = 0; i < 4; ++i) {
      const float span = d->end[i] - d->start[i];
      v[i] = d->start[i] + span * (offset + eased);
    }
    Apply(*d, v);
    // Callbacks may kill this tween, reuse its slot or grow the store.
    d = &tweens_[slot];
    if (d->alive && d->generation == generation && d->onUpdate) {
      // Called through a copy, because the callback may kill this tween or grow the store that
      // holds the original.
      auto onUpdate = d->onUpdate;
      onUpdate();
      d = &tweens_[slot];
    }
    // Checked again since onUpdate may have ended the tween, and its slot could already hold
    // another.
    if (done && d->alive && d->generation == generation) {
      auto onComplete = std::move(d->onComplete);
      Finish(slot);
      if (onComplete) onComplete();
    }
  }
  advancing_ = false;
  for (Data& d : tweens_) d.fresh = false;
}

}  // namespace engine
