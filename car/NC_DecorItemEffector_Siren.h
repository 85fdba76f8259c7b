// The siren: dark when attached; from the first driving update on its light glows up and down for ever, one
// glow a second.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

class NC_DecorItemEffector_Siren final : public NC_DecorItemEffector {
 public:
  static constexpr float kGlowTime = 0.5f;  // seconds from dark to full and back again each

  // Scene data.
  engine::Ref<engine::SpriteRenderer> shineRenderer;  // only its alpha changes
  bool isShine = false;                                // the glow has started

  void SetAcceleration(float val) override;

 protected:
  void Connect_Virtual() override;

 private:
  void SetShineAlpha(float a);
};

}  // namespace car
