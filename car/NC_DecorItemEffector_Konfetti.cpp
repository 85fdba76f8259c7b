/*
 * Starts the endless popping only when no round is running, so the round from attaching plays out
 * first.
 */
#include "car/NC_DecorItemEffector_Konfetti.h"

namespace car {

void NC_DecorItemEffector_Konfetti::Connect_Virtual() { PlayRound(pSystem.get()); }

void NC_DecorItemEffector_Konfetti::SetAcceleration(float /*val*/) {
  engine::ParticleSystem* p = pSystem.get();
  if (!p || p->isPlaying()) return;
  SetLoop(p, true);
  p->Play();
}

}  // namespace car
