#include "car/NCar_Smoke.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/templates/ObjectCopy.h"
#include "toolkit/ParticleSystemController.h"

namespace car {
void NCar_Smoke::Awake() {
  if (!smokeParticle) return;
  engine::Transform* t = smokeParticle->transform();
  engine::Vector3 p = t->localPosition();
  p.z = 0;
  t->SetLocalPosition(p);
  // The template only lends its settings; the puffs come from its live copies.
  smokeParticle->emissionEnabled = false;
}

void NCar_Smoke::Show() {
  if (curSmoke || !smokeParticle) return;
  // A fresh effect under the template with the template's settings (not its children: earlier puffs may sit there).
  engine::Transform* exhaust = smokeParticle->transform();
  engine::GameObject* go = engine::GameObject::Create(smokeParticle->gameObject()->name(), exhaust);
  auto* smoke = go->AddComponent<engine::ParticleSystem>();
  engine::CopySettings(*smokeParticle, *smoke);
  smoke->playOnAwake = false;
  smoke->emissionEnabled = true;
  smoke->onStopped = [go] { engine::Destroy(go); };
  smoke->Play();
  curSmoke = smoke;
}

void NCar_Smoke::Hide() {
  engine::ParticleSystem* smoke = curSmoke.get();
  if (!smoke) return;
  curSmoke.reset();
  smoke->emissionEnabled = false;
  smoke->loop = false;
  // Left in the level, the last puffs stay where they were made while the car drives on.
  engine::Transform* level =
      toolkit::ParticleSystemController::currentLevelTransform ? toolkit::ParticleSystemController::currentLevelTransform()
                                                               : nullptr;
  if (level) {
    smoke->transform()->SetParent(level, true);
  } else {
    engine::Log::Warning("NCar_Smoke: no running level; the last smoke stays on the car");
  }
}

}  // namespace car
