// What makes an attached toy come alive: the base every toy's effector derives from. A toy hears when it is
// attached to the car, when it is taken off, and the car's driving factor while it drives. Attaching wobbles
// the toy's body and plays its sound once; taking it off stops that sound.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/AudioTypes.h"

namespace engine {
class ParticleSystem;
}

namespace car {

class NC_DecorItemJelly;

class NC_DecorItemEffector : public engine::Component {
 public:
  NC_DecorItemEffector();

  // Scene data.
  engine::Ref<NC_DecorItemJelly> script_Jelly;                   // the wobble of the toy's body; may be unset
  toolkit::SOUND_TYPE connectSound = toolkit::SOUND_TYPE::NONE;  // NONE: silent

  // The driving factor (0 standing, 1 normal driving, more when the child speeds up); the base ignores it.
  virtual void SetAcceleration(float /*val*/) {}
  // The toy has just been attached to a decor place: its sound once (tagged with this toy), the wobble, then
  // the toy's own reaction.
  void Connect();
  // The toy has just been taken off its place: its connect sound stops at once, then the toy's own reaction.
  void Disconnect();

  // Tells this toy's sounds from the same sounds of other toys and cars.
  int32_t InstanceID() const { return instanceID; }

 protected:
  virtual void Connect_Virtual() {}
  virtual void Disconnect_Virtual() {}

  // The particle helpers of the effectors; a missing system is skipped.
  static void SetLoop(engine::ParticleSystem* p, bool flag);
  static void SetEmission(engine::ParticleSystem* p, float val);         // particles per second
  static void SetSpeed(engine::ParticleSystem* p, engine::Vector2 val);  // start speed drawn between x and y
  // One round of particles, looping off: what the particle toys do when attached. Running ones go on.
  static void PlayRound(engine::ParticleSystem* p);

 private:
  int32_t instanceID;
};

}  // namespace car
