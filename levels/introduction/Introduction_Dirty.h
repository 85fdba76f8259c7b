// The strip under the car where puddles meet it: each puddle that touches it splashes mud from its own
// emitter, and the car gets dirtier the faster it drives through.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"

namespace levels::introduction {

class Introduction_Dirty final : public engine::Component, public engine::ITriggerReceiver2D {
 public:
  // Puddles carry this tag; leaf piles and stars touching the strip are not puddles.
  static constexpr const char* kPuddleTag = "Puddle";

  // Scene data.
  std::vector<engine::Ref<engine::ParticleSystem>> list_Particles;  // free splash emitters
  engine::Vector2 speedRange{0.5f, 1.5f};
  engine::Vector2 emissionRange{75, 150};
  float dirtySpeed = 0.85f;

  // The emitters splashing now, by the puddle that touches the strip.
  std::map<engine::GameObject*, engine::Ref<engine::ParticleSystem>> dict_Particles;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  // How far the speed factor lies into speedRange (0..1): the splash and dirt rate.
  static float SpeedShare(float speedKoeff, engine::Vector2 range);
  // Dirt added in dt seconds at that speed.
  static float DirtStep(float speedKoeff, engine::Vector2 range, float dirtySpeed, float dt);

 private:
  void UpdateSplash(engine::ParticleSystem* emitter);
};

}  // namespace levels::introduction
