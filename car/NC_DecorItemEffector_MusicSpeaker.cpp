#include "car/NC_DecorItemEffector_MusicSpeaker.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "toolkit/AudioController.h"

namespace car {
namespace {
constexpr const char* kPulse = "Pulse";
constexpr float kTimeEpsilon = 1e-4f;  // seconds
}  // namespace

void NC_DecorItemEffector_MusicSpeaker::Connect_Virtual() {
  if (connectSound != toolkit::SOUND_TYPE::NONE) {
    if (toolkit::AudioController* audio = toolkit::AudioController::instance) {
      for (toolkit::PlaySoundClass* sound : audio->GetPlaySoundClass(connectSound, InstanceID()))
        sound->VolumeFade(toolkit::PlaySoundClass::FADE_TYPE::fadeOut, kSoundFadeOut, false);
    }
  }
  PlayRound(pSystem.get());
}

void NC_DecorItemEffector_MusicSpeaker::SetAcceleration(float /*val*/) {
  engine::ParticleSystem* p = pSystem.get();
  if (!p || p->isPlaying()) return;
  SetLoop(p, true);
  p->Play();
  StopRoutine(kPulse);
  StartRoutine(kPulse, Pulse());
}

engine::Routine NC_DecorItemEffector_MusicSpeaker::Pulse() {
  engine::Transform* t = scaleTransform.get();
  if (!t) co_return;
  float from = t->localScale().x;
  float carried = 0;  // seconds of the previous leg's last frame past its end
  bool out = true;
  while (true) {
    const float to = out ? scale.y : scale.x;
    const float length = out ? time.y : time.x;
    float elapsed = carried;
    while (true) {
      // Frame times summed in float fall a hair short of a whole leg; that hair must not cost a frame.
      const float k = elapsed >= length - kTimeEpsilon ? 1.0f : elapsed / length;
      const float v = from + (to - from) * k;
      if (engine::Transform* target = scaleTransform.get()) {
        target->SetLocalScale({v, v, target->localScale().z});
      } else {
        co_return;
      }
      if (k >= 1) break;
      co_await engine::NextFrame{};
      elapsed += engine::Time::deltaTime();
    }
    carried = std::max(0.0f, elapsed - length);
    from = to;
    out = !out;
    // A leg of no length must not spin the frame forever.
    if (length <= 0 && (out ? time.y : time.x) <= 0) co_await engine::NextFrame{};
  }
}

}  // namespace car
