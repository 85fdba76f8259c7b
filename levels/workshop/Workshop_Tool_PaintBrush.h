// The paint brush: dragged over the car's body it paints in the chosen colour. Its bristles (`backSR`) and its
// splashes show that colour, following the car's paint colour whenever it changes.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/workshop/Workshop_Tool_General.h"

namespace levels::workshop {

class Workshop_Tool_PaintBrush final : public Workshop_Tool_General {
 public:
  // Colours closer than this (squared difference summed over red, green, blue and alpha) count as the same.
  static constexpr float kColorTolerance = 9.9999994e-11f;

  // Scene data.
  engine::Ref<engine::SpriteRenderer> backSR;  // may be absent: the brush paints, only its colour is not shown

  void Update() override;

  static bool IsSameColor(const engine::Color& a, const engine::Color& b);
};

}  // namespace levels::workshop
