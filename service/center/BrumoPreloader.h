// The boot scene's starter: it starts the service centre, then darkens the screen with the service fader and
// loads the game scene. A failed start is retried after 1 s, then 2 s, 3 s, ...
#pragma once

#include "engine/core/Component.h"

namespace service {

class BrumoPreloader final : public engine::Component {
 public:
  static float m_timeReStart;  // seconds before the next attempt after a failed one
  int gameSceneIndex = 1;

  void Start() override;

 private:
  void BrumoStarting();
  void LoadNextScena();
};

void RegisterPreloader();

}  // namespace service
