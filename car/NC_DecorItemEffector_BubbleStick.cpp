/*
 * Multiplies the base fields, not the last result, on each driving update, so with the default 22
 * a factor of 2 gives 44 particles a second however often it comes.
 */
#include "car/NC_DecorItemEffector_BubbleStick.h"

namespace car {

void NC_DecorItemEffector_BubbleStick::Connect_Virtual() { PlayRound(pSystem.get()); }

void NC_DecorItemEffector_BubbleStick::SetAcceleration(float val) {
  engine::ParticleSystem* p = pSystem.get();
  if (!p) return;
  SetLoop(p, true);
  SetEmission(p, emission * val);
  SetSpeed(p, speed * val);
  if (!p->isPlaying()) p->Play();
}

}  // namespace car
