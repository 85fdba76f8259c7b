/*
 * Starts a single endless glow on the first driving update, with isShine keeping later updates
 * from stacking more tweens on the same alpha.
 */
#include "car/NC_DecorItemEffector_Siren.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace car {

void NC_DecorItemEffector_Siren::SetShineAlpha(float a) {
  if (engine::SpriteRenderer* r = shineRenderer.get()) r->color.a = a;
}

void NC_DecorItemEffector_Siren::Connect_Virtual() { SetShineAlpha(0); }

void NC_DecorItemEffector_Siren::SetAcceleration(float /*val*/) {
  if (isShine) return;
  // Set before the renderer is fetched, so a missing one is not tried again.
  isShine = true;
  engine::SpriteRenderer* r = shineRenderer.get();
  if (!r) return;
  engine::Tween::Value(r->gameObject(), 0.0f, 1.0f, kGlowTime, [this](float a) { SetShineAlpha(a); })
      .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace car
