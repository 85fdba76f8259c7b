#include "app/DemoMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

void DemoMover::Start() { start_ = transform()->localPosition(); }

void DemoMover::Update() {
  const float phase = engine::Time::time() / period * 2.0f * engine::Mathf::PI;
  transform()->SetLocalPosition(start_ + engine::Vector3(std::sin(phase) * range, 0, 0));
  transform()->SetLocalEulerAngles({0, 0, std::sin(phase * 2.0f) * rock});
}

void DemoMover::Register() {
  engine::TemplateRegistry::Register<DemoMover>("DemoMover")
      .Field("range", &DemoMover::range)
      .Field("period", &DemoMover::period)
      .Field("rock", &DemoMover::rock);
}

}  // namespace app
