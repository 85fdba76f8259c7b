/*
 * Keeps the enabled players in a slot array and drives them once a frame from Run, which polls the
 * pending work, advances the players and then closes gaps. Each player stores its own index in
 * systemSlot_, so the two must change together. Remove only empties a slot, which keeps indexes
 * valid while Run is walking the array.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationPlayer.h"

namespace engine {

AnimationSystem::AnimationSystem() {
  systemId_ = World::Get().AddSystem(FramePhase::Animation, [this] { Run(); });
}

AnimationSystem::~AnimationSystem() {
  // Players may outlive the service; without a slot they will not call Remove later.
  for (AnimationPlayer* p : players_)
    if (p) p->systemSlot_ = -1;
  if (World* w = World::Current()) w->RemoveSystem(systemId_);
}

void AnimationSystem::AddPending(std::function<bool()> poll) { pending_.push_back(std::move(poll)); }

int AnimationSystem::Add(AnimationPlayer* player) {
  players_.push_back(player);
  return static_cast<int>(players_.size()) - 1;
}

void AnimationSystem::Remove(int slot) {
  if (slot < 0 || slot >= static_cast<int>(players_.size())) return;
  players_[slot] = nullptr;
  hasHoles_ = true;
}

void AnimationSystem::Run() {
  // Loads first, so that a clip that arrived is shown this frame. Work added meanwhile waits a frame.
  std::vector<std::function<bool()>> polls;
  polls.swap(pending_);
  std::vector<std::function<bool()>> waiting;
  for (auto& poll : polls)
    if (!poll()) waiting.push_back(std::move(poll));
  // Unfinished work goes ahead of new work, so polling order is kept.
  for (auto& added : pending_) waiting.push_back(std::move(added));
  pending_.swap(waiting);

  const float dt = World::Get().clock().deltaTime;
  const size_t count = players_.size();  // players enabled during the pass start next frame
  // Indexed access, since an Add during the pass may reallocate the array.
  for (size_t i = 0; i < count; ++i)
    if (AnimationPlayer* p = players_[i]) p->AdvanceAnimation(dt);

  // Moves players down and renumbers them: {A, null, C} becomes {A, C}, with C going from slot 2
  // to 1. Players added during the pass are included.
  if (hasHoles_) {
    size_t out = 0;
    for (AnimationPlayer* p : players_) {
      if (!p) continue;
      p->systemSlot_ = static_cast<int>(out);
      players_[out++] = p;
    }
    players_.resize(out);
    hasHoles_ = false;
  }
}

}  // namespace engine
