/*
 * Runs the steps toys share when attached or taken off and leaves the rest to the two _Virtual
 * hooks. The id drawn at construction goes into both the play and the stop call, so the stop names
 * this toy's sound. The hooks run even when sound, audio controller or wobble is missing.
 */
#include "car/NC_DecorItemEffector.h"

#include "car/NC_DecorItemJelly.h"
#include "car/SoundInstanceID.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/AudioController.h"

namespace car {

NC_DecorItemEffector::NC_DecorItemEffector() : instanceID(NextSoundInstanceID()) {}

void NC_DecorItemEffector::Connect() {
  if (connectSound != toolkit::SOUND_TYPE::NONE) {
    if (toolkit::AudioController* audio = toolkit::AudioController::instance)
      audio->PlaySoundOnce(connectSound, false, 0.0f, instanceID);
  }
  if (NC_DecorItemJelly* jelly = script_Jelly.get()) jelly->Connect();
  // Comes last because a hook may look up the sound just started, as the music speaker does to
  // fade it out.
  Connect_Virtual();
}

void NC_DecorItemEffector::Disconnect() {
  if (connectSound != toolkit::SOUND_TYPE::NONE) {
    if (toolkit::AudioController* audio = toolkit::AudioController::instance)
      audio->StopSound(connectSound, 0.0f, instanceID);
  }
  Disconnect_Virtual();
}

void NC_DecorItemEffector::SetLoop(engine::ParticleSystem* p, bool flag) {
  if (p) p->loop = flag;
}

void NC_DecorItemEffector::SetEmission(engine::ParticleSystem* p, float val) {
  if (p) p->rateOverTime = val;
}

void NC_DecorItemEffector::SetSpeed(engine::ParticleSystem* p, engine::Vector2 val) {
  if (p) p->startSpeed = {val.x, val.y};
}

void NC_DecorItemEffector::PlayRound(engine::ParticleSystem* p) {
  if (!p) return;
  SetLoop(p, false);
  if (!p->isPlaying()) p->Play();
}

}  // namespace car
