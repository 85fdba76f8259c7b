// Placed beside a particle effect: reports, once the effect has fully stopped (no emission, no particle
// left), to whoever holds it.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"

namespace toolkit {

class ParticleSystemDestroy;
using actionParticleSystemDestroy = std::function<void(ParticleSystemDestroy*)>;

class ParticleSystemDestroy final : public engine::Component, public engine::IParticleStoppedReceiver {
 public:
  actionParticleSystemDestroy OnParticleSystemDestroy;  // may be empty

  void OnParticleSystemStopped() override {
    if (OnParticleSystemDestroy) OnParticleSystemDestroy(this);
  }
};

}  // namespace toolkit
