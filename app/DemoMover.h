// The demo scene's moving object: glides left and right and rocks, so a screenshot shows motion.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace app {

class DemoMover final : public engine::Component {
 public:
  float range = 0.5f;    // world units either side of the start
  float period = 3.0f;   // seconds for a full swing
  float rock = 5.0f;     // degrees

  void Start() override;
  void Update() override;
  static void Register();

 private:
  engine::Vector3 start_;
};

// Keeps at least minWidth world units visible across the demo camera, whatever the window's shape.
class DemoCameraFit final : public engine::Component {
 public:
  float minWidth = 3.6f;
  float minHeight = 2.0f;
  void LateUpdate() override;
};

}  // namespace app
