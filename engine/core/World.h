// The world: every live object, the frame loop's phases, routines, time, scenes and per-world services.
// One world is current at a time (the game's, or a test's); the static facades (Time, SceneManager, ...) read it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

// The phases of one frame, in order. Modules hook their work into the phases marked "system".
enum class FramePhase {
  Input,       // system: device and scripted touches
  Update,      // dispatcher, Start, Update
  Routines,    // resumed routines
  Tweens,      // system
  LateUpdate,  // LateUpdate
  Animation,   // system
  Physics,     // system: colliders follow transforms, trigger callbacks
  Render,      // system
  EndOfFrame,  // system (screenshots), then deferred destruction and scene loads
};

// A per-world singleton owned by the world (tween manager, physics world, ...); destroyed after all objects.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  static World& Get();  // the current world; aborts with a message if there is none

  // Runs one frame that lasted realDeltaSeconds (clamped to the clock's maximumDeltaTime).
  void Tick(double realDeltaSeconds);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  int AddSystem(FramePhase phase, std::function<void()> work);
  void RemoveSystem(int id);

  template <class T>
  T& Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) {
      auto service = std::make_unique<T>();
      T* raw = service.get();
      services_.emplace(std::type_index(typeid(T)), std::move(service));
      serviceOrder_.push_back(raw);
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Scenes by build index. A load happens at the end of the frame: every object that is not kept
  // across loads is destroyed, then the scene's builder creates the new content.
  void SetSceneBuilder(int buildIndex, std::function<void()> builder);
  void LoadScene(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  int sceneCount() const { return static_cast<int>(sceneBuilders_.size()); }

  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Every live component, in creation order (for application-wide messages).
  template <class F>
  void ForEachComponent(F&& f);

  // Destroys everything now (tests, shutdown).
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);

  struct RoutineEntry {
    Component* owner;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool dead = false;
  };
  struct PendingDestroy {
    Object* object;
    std::weak_ptr<const char> life;
  };
  struct DelayedDestroy {
    Object* object;
    std::weak_ptr<const char> life;
    double at;
  };

  // object bookkeeping
  void Register(GameObject* go);
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  void OnComponentAdded(Component* c);
  void OnComponentRemoved(Component* c);
  void ActivateComponent(Component* c);    // Awake if needed, OnEnable if enabled
  void DeactivateComponent(Component* c);  // OnDisable if OnEnable was delivered
  void PropagateActive(GameObject* go, bool parentActive);
  void RequestDestroy(Object* object);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void FlushDestroyQueue();

  // routines
  void StartRoutine(Component* owner, std::string name, Routine routine);
  void StopRoutines(Component* owner, std::string_view name, bool all);
  bool IsRoutineRunning(const Component* owner, std::string_view name) const;
  void ResumeRoutine(size_t index);
  void RunRoutines();

  void RunSystems(FramePhase phase);
  void RunStartsAndUpdates();
  void RunLateUpdates();
  static void Compact(std::vector<Component*>& list, int Component::*slot);

  Clock clock_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updaters_, lateUpdaters_, pendingStarts_;
  bool updatersDirty_ = false, lateUpdatersDirty_ = false;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<RoutineEntry> routines_;
  bool routinesDirty_ = false;

  struct System {
    int id;
    FramePhase phase;
    std::function<void()> work;
  };
  std::vector<System> systems_;
  int lastSystemId_ = 0;

  std::vector<std::function<void()>> sceneBuilders_;
  int activeScene_ = -1;
  int pendingScene_ = -1;

  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;
  bool destroyingAll_ = false;
};

// The engine's static scene API.
class SceneManager {
 public:
  static void LoadScene(int buildIndex) { World::Get().LoadScene(buildIndex); }
  static int activeSceneIndex() { return World::Get().activeSceneIndex(); }
};

template <class F>
void World::ForEachComponent(F&& f) {
  // Index loop: a callee may create objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i].get();
    const auto& comps = go->components();
    for (size_t j = 0; j < comps.size(); ++j)
      if (!comps[j]->IsDestroying()) f(comps[j].get());
  }
}

}  // namespace engine
