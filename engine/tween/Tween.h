// Tweens: move, scale, rotate or a value from A to B over time with an ease, delay, loops and callbacks.
//
//   Tween::MoveLocal(button->transform(), {0, -0.2f, 0}, 0.4f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::Value(gameObject(), 0.0f, 1.0f, 0.8f, [this](float a) { SetAlpha(a); }).SetIgnoreTimeScale(true);
//   Tween::Kill(gameObject());  // stops every tween whose target is that object
//
// A tween belongs to a target object and ends with it. Tweens advance once per frame after routines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // count: how many times the tween plays (1 = once, -1 = for ever).
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // The duration given at creation is a speed in units per second; the duration is distance / speed.
  TweenHandle& SetSpeedBased(bool on = true);
  // Runs on real time, unaffected by the time scale.
  TweenHandle& SetIgnoreTimeScale(bool on = true);
  TweenHandle& SetId(std::string id);
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);  // after every step, the value applied

  bool IsActive() const;
  // complete: jump to the end value and call the completion callback.
  void Kill(bool complete = false);

 private:
  friend class TweenManager;
  TweenHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: no tween
};

class Tween {
 public:
  static TweenHandle Move(Transform* target, Vector3 to, float duration);       // world position
  static TweenHandle MoveLocal(Transform* target, Vector3 to, float duration);  // local position
  static TweenHandle Scale(Transform* target, Vector3 to, float duration);      // local scale
  static TweenHandle Rotate(Transform* target, Vector3 toEuler, float duration);  // local Euler angles, degrees
  static TweenHandle Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> step);
  static TweenHandle Value(GameObject* owner, Vector2 from, Vector2 to, float duration,
                           std::function<void(Vector2)> step);
  static TweenHandle Value(GameObject* owner, Vector3 from, Vector3 to, float duration,
                           std::function<void(Vector3)> step);
  static TweenHandle Value(GameObject* owner, Color from, Color to, float duration, std::function<void(Color)> step);

  // Returns how many tweens were stopped.
  static int Kill(GameObject* target, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll();
  static bool IsTweening(GameObject* target);
  static int activeCount();
};

}  // namespace engine
