// Starts a scenery controller when its level starts: Init(), then an eased change to a starting speed. Levels
// that drive their scenery themselves (the pedals of the road) call the controller instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "parallax/ParalaxController.h"

namespace parallax {

class ParalaxAutoStart final : public engine::Component {
 public:
  // Scene data.
  engine::Ref<ParalaxController> script_ParalaxController;  // the controller on this object when unset
  float startSpeed = 0;
  float startSpeedTime = 0;
  engine::Ease startSpeedEase = engine::Ease::Linear;

  void Start() override;
};

}  // namespace parallax
