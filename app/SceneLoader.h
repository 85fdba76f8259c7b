// Loads another scene a few frames after it starts: the boot scene's hand-over to the game scene.
#pragma once

#include "engine/core/Component.h"

namespace app {

class SceneLoader final : public engine::Component {
 public:
  int sceneIndex = 1;
  int delayFrames = 1;

  void Update() override;
  static void Register();

 private:
  int framesSeen_ = 0;
  bool requested_ = false;
};

}  // namespace app
