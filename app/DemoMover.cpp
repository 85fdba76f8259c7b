/*
 * Swings an object about its starting place and sizes the demo camera to the window. Start must
 * record the place before Update offsets from it.
 */
#include "app/DemoMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

void DemoMover::Start() { start_ = transform()->localPosition(); }

void DemoMover::Update() {
  // With a period of 3, 0.75 s gives a quarter turn: full range to the right, no tilt.
  const float phase = engine::Time::time() / period * 2.0f * engine::Mathf::PI;
  transform()->SetLocalPosition(start_ + engine::Vector3(std::sin(phase) * range, 0, 0));
  transform()->SetLocalEulerAngles({0, 0, std::sin(phase * 2.0f) * rock});
}

// At aspect 0.5 the defaults give max(1, 3.6) = 3.6, exactly 3.6 units across.
void DemoCameraFit::LateUpdate() {
  if (auto* cam = GetComponent<engine::Camera>())
    cam->orthographicSize = std::max(minHeight / 2.0f, minWidth / (2.0f * cam->aspect()));
}

void DemoMover::Register() {
  engine::TemplateRegistry::Register<DemoCameraFit>("DemoCameraFit")
      .Field("minWidth", &DemoCameraFit::minWidth)
      .Field("minHeight", &DemoCameraFit::minHeight);
  engine::TemplateRegistry::Register<DemoMover>("DemoMover")
      .Field("range", &DemoMover::range)
      .Field("period", &DemoMover::period)
      .Field("rock", &DemoMover::rock);
}

}  // namespace app
