// The per-world store of running tweens; Tween and TweenHandle are its public face.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// Tweens live in reusable slots, so an index alone does not identify one; the slot's generation
// tells its successive tweens apart.
class TweenManager final : public WorldService {
 public:
  using Values = std::array<float, 4>;
  enum class Kind { Position, LocalPosition, Scale, Rotation, Value };

  struct Data {
    // Outlives the tween and changes when it ends. Starts at 1 because handles use 0 for "no
    // tween".
    uint32_t generation = 1;
    bool alive = false;
    bool started = false;
    Kind kind = Kind::Value;
    Ref<GameObject> target;
    Transform* transform = nullptr;  // valid while target lives
    int components = 1;              // how many of the values are used
    // from and to are as requested; start and end are settled on the first step, and interpolation
    // uses only those.
    Values from{}, to{}, start{}, end{};
    // duration covers one loop, or holds the speed until a speed-based tween starts; elapsed runs
    // across all loops.
    float duration = 0, delay = 0, elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool speedBased = false, ignoreTimeScale = false;
    bool fresh = false;  // created during the current pass
    std::string id;
    std::function<void(const Values&)> step;  // value tweens
    std::function<void()> onUpdate, onComplete;
  };

  TweenManager();
  ~TweenManager() override;

  TweenHandle Create(Kind kind, GameObject* target, Transform* transform, const Values& from, const Values& to,
                     int components, float duration, std::function<void(const Values&)> step = nullptr);
  Data* Find(uint32_t slot, uint32_t generation);
  // Does not check a generation, so the caller must know that the slot still holds the intended
  // tween.
  void Kill(uint32_t slot, bool complete);
  int KillWhere(const std::function<bool(const Data&)>& match, bool complete);
  int activeCount() const { return active_; }
  bool IsTweening(const GameObject* target) const;

 private:
  void Advance();
  void BeginIfNeeded(Data& d);
  void Apply(Data& d, const Values& v);
  Values Current(const Data& d) const;
  void Finish(uint32_t slot);

  std::vector<Data> tweens_;
  // Indices of ended tweens, reused last in, first out.
  std::vector<uint32_t> free_;
  int active_ = 0;
  int systemId_ = 0;
  bool advancing_ = false;
};

}  // namespace engine
