#include "car/NC_DecorItemEffector_Rocket.h"

#include "engine/tween/Ease.h"

namespace car {

void NC_DecorItemEffector_Rocket::Ignite() {
  if (engine::ParticleSystem* p = pSystem.get()) p->Play();
  if (toolkit::SpriteAnimator* a = sAnimator.get(); a && !a->list_SpriteAnimatorStruct.empty()) a->Play();
}

void NC_DecorItemEffector_Rocket::SetFlame(float s) {
  if (engine::Transform* fire = fireTransform.get()) fire->SetLocalScale({s, s, fire->localScale().z});
}

void NC_DecorItemEffector_Rocket::Connect_Virtual() {
  Ignite();
  engine::Transform* fire = fireTransform.get();
  const float from = fire ? fire->localScale().x : 0.0f;
  // One tween over flaring up, holding and dying down, its value the time since the start, so each part
  // begins exactly where the one before ends.
  constexpr float kTotal = kFlareTime + kHoldTime + kDieTime;
  flame.Kill();
  flame = engine::Tween::Value(gameObject(), 0.0f, kTotal, kTotal,
                               [this, from](float t) {
                                 using engine::Ease;
                                 if (t < kFlareTime) {
                                   SetFlame(from + (1 - from) * engine::EaseValue(Ease::InSine, t / kFlareTime));
                                 } else if (t < kFlareTime + kHoldTime) {
                                   SetFlame(1);
                                 } else {
                                   const float k = (t - kFlareTime - kHoldTime) / kDieTime;
                                   SetFlame(1 - engine::EaseValue(Ease::InOutSine, k));
                                 }
                               })
              .OnComplete([this] {
                if (toolkit::SpriteAnimator* a = sAnimator.get()) a->Stop();
                if (engine::ParticleSystem* p = pSystem.get()) p->Stop();
              });
}

void NC_DecorItemEffector_Rocket::SetAcceleration(float /*val*/) {
  // The flicker tells whether the flame burns; a rocket without one never lights up while driving.
  toolkit::SpriteAnimator* a = sAnimator.get();
  if (!a || a->AnimationState() == toolkit::SpriteAnimator::ANIMATION_STATE::play) return;
  Ignite();
  engine::Transform* fire = fireTransform.get();
  if (!fire) return;
  flame.Kill();
  flame = engine::Tween::Scale(fire, {1, 1, fire->localScale().z}, kIgniteTime).SetEase(engine::Ease::OutBack);
}

}  // namespace car
