// The music speaker: attached, its tune starts and fades out within a second while a round of notes flies
// out; from the first driving update on it sends notes for ever and its box throbs to the beat.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

namespace car {

class NC_DecorItemEffector_MusicSpeaker final : public NC_DecorItemEffector {
 public:
  static constexpr float kSoundFadeOut = 1.0f;  // seconds

  // Scene data.
  engine::Ref<engine::ParticleSystem> pSystem;
  engine::Ref<engine::Transform> scaleTransform;  // what throbs
  engine::Vector2 time{0.2f, 0.1f};   // seconds back to rest (x) and out to the beat (y)
  engine::Vector2 scale{1, 1.05f};    // the scale at rest (x) and on the beat (y)

  void SetAcceleration(float val) override;

 protected:
  void Connect_Virtual() override;

 private:
  // Out to scale.y in time.y, back to scale.x in time.x, for ever; each leg linear, the time left over from
  // one leg's last frame carried into the next, so the beat keeps its period.
  engine::Routine Pulse();
};

}  // namespace car
