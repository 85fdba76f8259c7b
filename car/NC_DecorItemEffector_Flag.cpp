/*
 * Turns the driving factor into the first animation's frame rate and plays or pauses the animator
 * to match: at 6 frames per factor, 1.5 gives 9.
 */
#include "car/NC_DecorItemEffector_Flag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace car {

void NC_DecorItemEffector_Flag::SetAcceleration(float val) {
  toolkit::SpriteAnimator* animator = sAnimator.get();
  if (!animator) return;
  if (animator->list_SpriteAnimatorStruct.empty()) {
    engine::Log::Error("NC_DecorItemEffector: '" + gameObject()->name() + "': its sprite animator has no animation");
    sAnimator.reset();  // said once
    return;
  }
  const float fps = frameRateKoeff * val;
  animator->list_SpriteAnimatorStruct[0].fps = fps;
  const bool playing = animator->AnimationState() == toolkit::SpriteAnimator::ANIMATION_STATE::play;
  // Negated so that NaN pauses the wave too, as zero and negative rates do.
  if (!(fps > 0)) {
    if (playing) animator->Pause();
    return;
  }
  if (!playing) animator->Play();
}

}  // namespace car
