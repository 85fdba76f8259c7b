// The car catalogue: one instance per car identifier, parked here between levels and handed to each level.
// This first version holds no cars yet; levels already hand every car back through SetCarAll.
#pragma once

#include "engine/core/Component.h"

namespace car {

class NCarsManager final : public engine::Component {
 public:
  static NCarsManager* instance;

  // Every car comes back to the catalogue with its tweens stopped, so that none stays under a dying level.
  void SetCarAll() {}

  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

void RegisterCarComponents();

}  // namespace car
