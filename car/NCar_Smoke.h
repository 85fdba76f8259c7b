// Exhaust smoke: a live copy of the template effect puffs while the car drives; when it stops, the copy is left
// in the level so its last puffs stay behind the car, and it removes itself once they have died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace car {

class NCar_Smoke final : public engine::Component {
 public:
  // Scene data: the template effect at the exhaust; it never emits itself.
  engine::ParticleSystem* smokeParticle = nullptr;

  void Awake() override;
  void Show();
  void Hide();
  engine::ParticleSystem* CurSmoke() const { return curSmoke.get(); }

 private:
  engine::Ref<engine::ParticleSystem> curSmoke;
};

}  // namespace car
