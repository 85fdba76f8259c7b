/*
 * Owns the game objects and drives them through a fixed sequence of phases per Tick. Components
 * sit in update, late update and start lists, and each remembers its index there, so removal only
 * nulls an entry and the lists are compacted after they have been walked. Destruction is queued
 * with a weak life token and carried out at the end of the frame, followed by a pending scene
 * load. Routines are coroutine handles owned by the world and resumed once their wait is over.
 * Callbacks may add, stop or destroy things at almost any point, which is why loops here use
 * indices, copies and flags.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Frame times are sums of float steps: a wait of exactly n steps must not slip a frame by rounding.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

World::World() {
  if (g_current) Log::Warning("World: a second world was created; it replaces the current one");
  g_current = this;
}

World::~World() {
  // Objects go first, while services still exist for their callbacks; then services go in reverse
  // order of creation, so a later one may rely on an earlier one.
  DestroyAll();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    for (auto& [type, service] : services_) {
      if (service.get() == *it) {
        // Reset rather than erased: the entry stays with a null pointer, so FindService returns
        // null for a service that is already gone.
        service.reset();
        break;
      }
    }
  }
  services_.clear();
  MainThreadDispatcher::Clear();
  // A newer world may have taken over as current; it must stay so.
  if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

World& World::Get() {
  if (!g_current) {
    std::fprintf(stderr, "World::Get: no world exists; create an engine::World first\n");
    std::abort();
  }
  return *g_current;
}

// ---------------------------------------------------------------- frame

void World::Tick(double realDeltaSeconds) {
  if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;  // also catches NaN
  // With the default maximum of a third of a second, a 5 s stall advances both scaled and unscaled
  // time by about 0.33 s at a time scale of 1.
  const float unscaled = static_cast<float>(std::min<double>(realDeltaSeconds, clock_.maximumDeltaTime));
  clock_.unscaledDeltaTime = unscaled;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.unscaledTime += unscaled;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  RunSystems(FramePhase::Input);
  MainThreadDispatcher::Drain();
  RunSystems(FramePhase::Update);
  RunStartsAndUpdates();
  RunSystems(FramePhase::Routines);
  RunRoutines();
  RunSystems(FramePhase::Tweens);
  RunSystems(FramePhase::LateUpdate);
  RunLateUpdates();
  RunSystems(FramePhase::Animation);
  RunSystems(FramePhase::Physics);
  RunSystems(FramePhase::Render);
  RunSystems(FramePhase::EndOfFrame);

  for (auto& d : delayedDestroys_) {
    // Due times are in scaled time, so a time scale of 0 holds these back. The life token is
    // checked before the pointer is used, because the object may have been deleted meanwhile.
    if (d.object && clock_.time >= d.at) {
      if (!d.life.expired()) RequestDestroy(d.object);
      d.object = nullptr;
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object == nullptr; });
  // Destroy requests queued during the phases are carried out here, after the last system has run.
  FlushDestroyQueue();

  if (pendingScene_ >= 0) {
    // Taken out before any callback runs, so a LoadScene from an OnDestroy or from the builder is
    // kept for the next frame instead of being lost.
    const int index = std::exchange(pendingScene_, -1);
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
      if (!root->persistent_) doomed.push_back(root);
    for (GameObject* root : doomed) RequestDestroy(root);
    FlushDestroyQueue();
    // Set before the builder runs, so code called from it already sees the new scene's index.
    activeScene_ = index;
    if (sceneBuilders_[index]) sceneBuilders_[index]();
  }
}

int World::AddSystem(FramePhase phase, std::function<void()> work) {
  systems_.push_back({++lastSystemId_, phase, std::move(work)});
  return lastSystemId_;
}

void World::RemoveSystem(int id) {
  // Only emptied, because RunSystems may be walking the list; it erases empty entries after its
  // loop.
  for (auto& s : systems_)
    if (s.id == id) s.work = nullptr;
}

void World::RunSystems(FramePhase phase) {
  // The size is read again on each pass, so a system added during its own phase still runs in this
  // frame.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase || !systems_[i].work) continue;
    auto work = systems_[i].work;  // copy: the system may remove itself
    work();
  }
  std::erase_if(systems_, [](const System& s) { return !s.work; });
}

// Closes the gaps while keeping the order, and rewrites each component's stored index through the
// given member. From [A, null, C], C moves from 2 to 1 and its slot becomes 1.
void World::Compact(std::vector<Component*>& list, int Component::*slot) {
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->*slot = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void World::RunStartsAndUpdates() {
  // Starts of components that became active before this frame; those enabled meanwhile wait a frame.
  const size_t startCount = pendingStarts_.size();
  for (size_t i = 0; i < startCount; ++i) {
    Component* c = pendingStarts_[i];
    // An inactive or disabled component keeps its place and gets its Start in a later frame, once
    // it is active.
    if (!c || !c->isActiveAndEnabled()) continue;
    // The entry, slot and started flag are settled before Start runs, so a component that disables
    // and re-enables itself inside Start is not queued a second time.
    pendingStarts_[i] = nullptr;
    c->startSlot_ = -1;
    c->started_ = true;
    c->Start();
  }
  Compact(pendingStarts_, &Component::startSlot_);

  // The count is fixed up front, so components added by an Update wait for the next frame. The
  // started_ test also holds back those whose Start has not run yet.
  const size_t updateCount = updaters_.size();
  for (size_t i = 0; i < updateCount; ++i) {
    Component* c = updaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  if (updatersDirty_) {
    Compact(updaters_, &Component::updateSlot_);
    updatersDirty_ = false;
  }
}

void World::RunLateUpdates() {
  const size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  if (lateUpdatersDirty_) {
    Compact(lateUpdaters_, &Component::lateUpdateSlot_);
    lateUpdatersDirty_ = false;
  }
}

// ---------------------------------------------------------------- objects

void World::Register(GameObject* go) {
  // The stored slot lets DestroyNow find the owning pointer without a search.
  go->worldSlot_ = static_cast<int>(objects_.size());
  objects_.emplace_back(go);
}

void World::AddRoot(GameObject* go) { roots_.push_back(go); }

void World::RemoveRoot(GameObject* go) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (it != roots_.end()) roots_.erase(it);
}

void World::OnComponentAdded(Component* c) {
  if (c->wantsUpdate_) {
    c->updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(c);
  }
  if (c->wantsLateUpdate_) {
    c->lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(c);
  }
}

void World::OnComponentRemoved(Component* c) {
  StopRoutines(c, {}, true);
  if (c->updateSlot_ >= 0) {
    // Nulled, not erased: an update loop may be walking this list, and erasing would shift the
    // entries whose slots are stored.
    updaters_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    updatersDirty_ = true;
  }
  if (c->lateUpdateSlot_ >= 0) {
    lateUpdaters_[c->lateUpdateSlot_] = nullptr;
    c->lateUpdateSlot_ = -1;
    lateUpdatersDirty_ = true;
  }
  if (c->startSlot_ >= 0) {
    // No dirty flag is needed, since the start list is compacted every frame.
    pendingStarts_[c->startSlot_] = nullptr;
    c->startSlot_ = -1;
  }
}

void World::ActivateComponent(Component* c) {
  // Awake runs once, even for a disabled component; the flag is set first so that a nested
  // activation cannot repeat it.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Tested after Awake, which may itself have destroyed or disabled the component or deactivated
  // its object.
  if (c->IsDestroying() || !c->enabled_ || c->onEnableCalled_ || !c->gameObject_->activeInHierarchy_) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
  // A component toggled off and on before its Start is still queued and must not be added twice.
  if (!c->started_ && c->startSlot_ < 0) {
    c->startSlot_ = static_cast<int>(pendingStarts_.size());
    pendingStarts_.push_back(c);
  }
}

void World::DeactivateComponent(Component* c) {
  // Keeps OnEnable and OnDisable strictly paired, so callers may deactivate without checking
  // first.
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void World::PropagateActive(GameObject* go, bool parentActive) {
  const bool now = parentActive && go->activeSelf_;
  // An unchanged state ends the walk, as the children's state depends only on this one: toggling a
  // child under an inactive parent calls nothing.
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  auto& comps = go->components_;
  if (now) {
    go->everActive_ = true;
    for (size_t i = 0; i < comps.size(); ++i) {
      if (!go->activeInHierarchy_) return;  // a callback deactivated the object again
      ActivateComponent(comps[i].get());
    }
  } else {
    for (size_t i = 0; i < comps.size(); ++i) {
      StopRoutines(comps[i].get(), {}, true);  // routines end with their object's activity
      DeactivateComponent(comps[i].get());
    }
  }
  Transform* t = go->transform_;
  for (size_t i = 0; i < t->children_.size(); ++i)
    PropagateActive(t->children_[i]->gameObject_, go->activeInHierarchy_);
}

void World::RequestDestroy(Object* object) {
  if (!object) return;
  object->destroying_ = true;
  // The raw pointer may dangle by the time the queue is flushed; the life token tells. It also
  // makes duplicate requests harmless, as the second finds the token expired.
  destroyQueue_.push_back({object, object->life_});
}

void World::FlushDestroyQueue() {
  // Destruction callbacks may ask for more; keep going until nothing is left.
  while (!destroyQueue_.empty()) {
    std::vector<PendingDestroy> batch;
    // Swapped out so that requests made by callbacks go into a fresh queue and do not disturb the
    // loop over this batch.
    batch.swap(destroyQueue_);
    for (const PendingDestroy& p : batch) {
      if (p.life.expired()) continue;  // deleted along with an earlier one
      if (auto* go = dynamic_cast<GameObject*>(p.object)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(p.object)) {
        DestroyComponentNow(c);
      }
    }
  }
}

void World::DestroyNow(GameObject* root) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    subtree.push_back(go);
    go->destroying_ = true;
    auto& children = go->transform_->children_;
    // Pushed in reverse so the first sibling is popped first. A root with children A (child A1)
    // and B is listed as root, A, A1, B, so parents always precede their descendants.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject_);
  }
  // Callbacks below may delete members of the subtree, so each token is tested before its pointer
  // is used.
  std::vector<std::weak_ptr<const char>> lives;
  for (GameObject* go : subtree) lives.push_back(go->life_);

  // The whole subtree is disabled before the first OnDestroy, so those callbacks run on objects
  // that are inactive but still allocated.
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (lives[i].expired()) continue;
    auto& comps = subtree[i]->components_;
    for (size_t j = 0; j < comps.size(); ++j) {
      StopRoutines(comps[j].get(), {}, true);
      DeactivateComponent(comps[j].get());
    }
    subtree[i]->activeInHierarchy_ = false;
  }
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (lives[i].expired()) continue;
    auto& comps = subtree[i]->components_;
    for (size_t j = 0; j < comps.size(); ++j) {
      Component* c = comps[j].get();
      // OnDestroy goes only to components that received Awake.
      if (c->awoken_ && c != subtree[i]->transform_) c->OnDestroy();
    }
  }

  // Index 0 is the root. Only its outer link needs cutting, as the links inside the subtree vanish
  // with it.
  if (!lives[0].expired()) {
    if (root->transform_->parent_) {
      root->transform_->DetachFromParent();
    } else {
      RemoveRoot(root);
    }
  }
  // Children first, so no object outlives its parent even for a moment.
  for (size_t i = subtree.size(); i-- > 0;) {
    if (lives[i].expired()) continue;
    GameObject* go = subtree[i];
    for (auto& c : go->components_) OnComponentRemoved(c.get());
    const int slot = go->worldSlot_;
    if (slot >= 0 && slot < static_cast<int>(objects_.size()) && objects_[slot].get() == go) {
      // Moved to a local so the destructor runs only after the table is consistent again.
      std::unique_ptr<GameObject> dying = std::move(objects_[slot]);
      if (slot != static_cast<int>(objects_.size()) - 1) {
        // The last object fills the hole, avoiding a shift of the rest: of five objects with slot
        // 1 dying, the one in slot 4 moves to 1 and its stored slot is updated.
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = slot;
      }
      objects_.pop_back();
      dying.reset();
    }
  }
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (c == go->transform_) {
    Log::Error("World: a transform cannot be destroyed on its own; destroy its game object '" + go->name() + "'");
    // RequestDestroy had set the flag; the transform lives on, so it must not keep reporting
    // itself as being destroyed.
    c->destroying_ = false;
    return;
  }
  StopRoutines(c, {}, true);
  DeactivateComponent(c);
  if (c->awoken_) c->OnDestroy();
  OnComponentRemoved(c);
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      comps.erase(it);
      break;
    }
  }
}

void World::DestroyAll() {
  destroyingAll_ = true;
  pendingScene_ = -1;
  // Repeats because OnDisable or OnDestroy may create new roots. Persistent objects are destroyed
  // here as well.
  while (!roots_.empty()) {
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) RequestDestroy(root);
    FlushDestroyQueue();
  }
  for (auto& e : routines_)
    if (!e.dead && e.handle) e.handle.destroy();
  routines_.clear();
  delayedDestroys_.clear();
  destroyingAll_ = false;
}

// ---------------------------------------------------------------- scenes

void World::SetSceneBuilder(int buildIndex, std::function<void()> builder) {
  if (buildIndex < 0) return;
  // Gaps are filled with empty builders: registering index 3 first makes sceneCount 4, while
  // LoadScene still refuses 0 to 2.
  if (static_cast<int>(sceneBuilders_.size()) <= buildIndex) sceneBuilders_.resize(buildIndex + 1);
  sceneBuilders_[buildIndex] = std::move(builder);
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount() || !sceneBuilders_[buildIndex]) {
    Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Only recorded; Tick performs the load at the end of the frame, and the last call before that
  // wins.
  pendingScene_ = buildIndex;
}

// ---------------------------------------------------------------- routines

void World::StartRoutine(Component* owner, std::string name, Routine routine) {
  if (!routine.valid()) return;
  if (owner->IsDestroying() || !owner->gameObject_->activeInHierarchy_) {
    Log::Warning("Routine '" + name + "' was not started: its object '" + owner->gameObject_->name() +
                 "' is inactive or being destroyed");
    return;
  }
  routines_.push_back({owner, std::move(name), routine.Release()});
  // Runs the routine up to its first wait right away, inside the caller's call.
  ResumeRoutine(routines_.size() - 1);
}

void World::ResumeRoutine(size_t index) {
  // While set, StopRoutines only marks the entry dead, since a coroutine must not be destroyed
  // while it is executing.
  routines_[index].running = true;
  Routine::Handle handle = routines_[index].handle;
  handle.resume();
  RoutineEntry& e = routines_[index];  // the vector may have grown meanwhile
  e.running = false;
  // Covers both a routine that ran to its end and one that was stopped during this resume.
  if (e.dead || handle.done()) {
    handle.destroy();
    e.dead = true;
    e.handle = {};
    routinesDirty_ = true;
  }
}

void World::StopRoutines(Component* owner, std::string_view name, bool all) {
  for (auto& e : routines_) {
    if (e.dead || e.owner != owner || (!all && e.name != name)) continue;
    e.dead = true;
    routinesDirty_ = true;
    if (!e.running) {  // a running one is destroyed by ResumeRoutine when it returns
      e.handle.destroy();
      e.handle = {};
    }
  }
}

bool World::IsRoutineRunning(const Component* owner, std::string_view name) const {
  for (const auto& e : routines_)
    if (!e.dead && e.owner == owner && e.name == name) return true;
  return false;
}

void World::RunRoutines() {
  // Routines started during this pass have already run their first step and are next looked at in
  // the following frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].dead || routines_[i].running) continue;
    const RoutineWait& w = routines_[i].handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::Frames: ready = clock_.frameCount >= w.resumeFrame; break;
      case RoutineWait::Kind::GameTime:
        // The frame test makes even a zero-second wait last until a later frame. With the
        // tolerance, a wait until 1.0 is over at 0.999995, because the limit is 0.99999.
        ready = clock_.frameCount > w.suspendFrame && clock_.time >= w.until - kTimeTolerance;
        break;
      case RoutineWait::Kind::RealTime:
        ready = clock_.frameCount > w.suspendFrame && clock_.unscaledTime >= w.until - kTimeTolerance;
        break;
      case RoutineWait::Kind::Condition:
        // A missing condition counts as met.
        ready = clock_.frameCount > w.suspendFrame && (!w.condition || w.condition());
        break;
    }
    if (ready && !routines_[i].dead) ResumeRoutine(i);
  }
  if (routinesDirty_) {
    // Erased only after the loop, because ResumeRoutine and this loop address entries by index.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead; });
    routinesDirty_ = false;
  }
}

}  // namespace engine
