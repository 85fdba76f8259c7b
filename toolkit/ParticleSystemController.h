// A self-removing holder of particle effects: placed once in the level, it destroys its own object (with
// the effects under it) when the last of its effects has finished.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "toolkit/ParticleSystemDestroy.h"

namespace toolkit {

class ParticleSystemController final : public engine::Component {
 public:
  // The running level's transform. The level lives above the toolkit, so the shell installs this.
  static std::function<engine::Transform*()> currentLevelTransform;

  engine::Transform* _transform = nullptr;                                     // this object's transform
  std::vector<engine::Ref<ParticleSystemDestroy>> list_ParticleSystemDestroy;  // scene data: the effects held

  void Awake() override { _transform = transform(); }

  // Moves under the running level, to world position pos, and listens to every held effect.
  void Init(engine::Vector3 pos);

 private:
  void OnParticleSystemDestroy(ParticleSystemDestroy* finished);
};

}  // namespace toolkit
