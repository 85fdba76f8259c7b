// The per-world animation service: advances every enabled player in the animation phase and finishes
// asynchronous clip loads there, on a later frame than the one that asked.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AnimationPlayer;

class AnimationSystem final : public WorldService {
 public:
  AnimationSystem();
  ~AnimationSystem() override;

  // Work polled once a frame, before the players advance, until it returns true. Destroying the service
  // destroys pending work (which joins any thread it owns).
  void AddPending(std::function<bool()> poll);
  size_t pendingCount() const { return pending_.size(); }

 private:
  friend class AnimationPlayer;
  int Add(AnimationPlayer* player);
  void Remove(int slot);
  void Run();

  std::vector<AnimationPlayer*> players_;
  std::vector<std::function<bool()>> pending_;
  bool hasHoles_ = false;
  int systemId_ = 0;
};

}  // namespace engine
