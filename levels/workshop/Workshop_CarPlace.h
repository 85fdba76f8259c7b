// The place the car stands on in the workshop. On a screen too narrow for the widest car at its full size the
// place shrinks, once, when it is created, towards a fixed point of the floor below the view's middle (where the
// wheels meet the floor), so the whole car stays in the view with a margin each side and its wheels stay on the
// floor. On wider screens it keeps its authored place and scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace levels::workshop {

class Workshop_CarPlace final : public engine::Component {
 public:
  // Scene data, in world units: the widest car's width at this place's authored scale, the space kept each side,
  // and the point (in the parent's frame) the place shrinks towards.
  float carWidth = 2.1f;
  float sideMargin = 0.05f;
  engine::Vector2 anchor;

  // The factor for a view of this width whose middle is the anchor: 1 while a car reaching `reach` from the
  // anchor (half its width plus the place's distance from the anchor) and its margin fit, less when they do not.
  static float ScaleForWidth(float viewWidth, float reach, float sideMargin);

  void Awake() override;
};

}  // namespace levels::workshop
