// Base of every level and popup: a whole-screen touch receiver that registers itself with the touch
// controller before its first frame and unregisters when it dies, then runs its start hook.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "touch/ITouchController.h"

namespace shell {

class GameTouchController : public engine::Component, public touch::ITouchController {
 public:
  // Scene data: the root under which others put what must die with this object.
  engine::Transform* _transform = nullptr;

  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void GameInit() {}
};

}  // namespace shell
