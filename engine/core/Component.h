// Base of every component: the lifecycle hooks, enabling, and named routines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Starts a routine under a name; its first part runs now, until its first wait.
  // Several routines may share a name; StopRoutine(name) stops them all.
  void StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Lifecycle, called by the world. Awake: once, when the object is first active. OnEnable/OnDisable: whenever
  // the component becomes (in)active. Start: once, before the first Update. OnDestroy: when deleted, if awoken.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application events, sent to every live component.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between a delivered OnEnable and its OnDisable
  bool wantsUpdate_ = false;
  bool wantsLateUpdate_ = false;
  int updateSlot_ = -1;
  int lateUpdateSlot_ = -1;
  int startSlot_ = -1;
};

namespace detail {
// Whether T (or a class between it and Component) declares Update / LateUpdate; those without
// are kept off the per-frame lists.
template <class T>
constexpr bool kDeclaresUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool kDeclaresLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}  // namespace detail

}  // namespace engine
