// One wheel: turns its tyre a fixed step every frame and swaps the tyre picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

namespace car {

class NCar_General;

class NCar_Whell final : public engine::Component {
 public:
  static constexpr float kSpeedKoeff = 200;  // degrees a frame per unit of speed

  // Scene data.
  engine::SpriteRenderer* tireSR = nullptr;      // the tyre's picture
  engine::Transform* tireTransform = nullptr;    // what turns; this object when unset
  engine::ParticleSystem* tireParticle = nullptr;  // played on a tyre change, or none

  NCar_General* carGeneral = nullptr;

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
  void SetSpeed(float a) { whellSpeed = kSpeedKoeff * a; }
  // The tyre picture becomes entry tireId of the car's tyre list.
  void SetTire(int tireId);
  float WhellSpeed() const { return whellSpeed; }

  // The step is per frame, not per second: the wheels keep step with the per-frame distance they are given.
  void Update() override;

 private:
  float whellSpeed = 0;  // degrees a frame; positive turns clockwise (the car moving right)
};

}  // namespace car
