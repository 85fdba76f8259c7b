#include "car/NCar_Smoke.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/ParticleSystemController.h"

namespace car {
namespace {

// The runtime has no object copy: a live puff takes the template's settings field by field.
void CopySettings(const engine::ParticleSystem& from, engine::ParticleSystem& to) {
  to.duration = from.duration;
  to.loop = from.loop;
  to.playOnAwake = false;
  to.startLifetime = from.startLifetime;
  to.startSpeed = from.startSpeed;
  to.startSize = from.startSize;
  to.startRotation = from.startRotation;
  to.angularVelocity = from.angularVelocity;
  to.startColor = from.startColor;
  to.gravity = from.gravity;
  to.simulationSpace = from.simulationSpace;
  to.maxParticles = from.maxParticles;
  to.rateOverTime = from.rateOverTime;
  to.bursts = from.bursts;
  to.shapeRadius = from.shapeRadius;
  to.direction = from.direction;
  to.spread = from.spread;
  to.endColorMultiplier = from.endColorMultiplier;
  to.endSizeMultiplier = from.endSizeMultiplier;
  to.drag = from.drag;
  to.sprite = from.sprite;
  to.sortingOrder = from.sortingOrder;
}

}  // namespace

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
  engine::Transform* exhaust = smokeParticle->transform();
  engine::GameObject* go = engine::GameObject::Create(smokeParticle->gameObject()->name(), exhaust);
  go->transform()->SetLocalPosition({0, 0, 0});
  go->transform()->SetLocalEulerAngles({0, 0, 0});
  auto* smoke = go->AddComponent<engine::ParticleSystem>();
  CopySettings(*smokeParticle, *smoke);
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
