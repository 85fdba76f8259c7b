// Hands resting points to the butterflies of a scene: each butterfly owns one point, the others wait here.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "parallax/Common_Butterfly.h"

namespace parallax {

class Common_ButterflyController final : public engine::Component {
 public:
  // Scene data.
  std::vector<engine::Ref<engine::Transform>> list_FlyPoints;  // resting points owned by no butterfly
  std::vector<engine::Ref<Common_Butterfly>> list_Butterfly;

  static constexpr int kMaxFlyPointDraws = 1000;

  // Runs by itself when the controller first becomes active.
  void Init();
  // A random free point within the camera's width around x = 0 (the first free one when none is found),
  // taken out of the list; null when the list is empty.
  engine::Transform* GetFlyPoint();
  void OnButterfly_FlyStart(Common_Butterfly* bf, engine::Transform* flyPoint);

  void Start() override;

 private:
  bool initDone = false;
};

}  // namespace parallax
