#include "view/ObjecAutoScaler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/templates/TemplateRegistry.h"

namespace shell {

ObjecAutoScaler::ShowOffsetScaler ObjecAutoScaler::showOffsetScaler;

float ObjecAutoScaler::ScaleForAspect(float aspect) {
  // The divisor is a hair above 0.1125: at aspect 0.45, t is a hair below 1 (the factor still rounds to 0.75).
  const float t = engine::Mathf::Clamp01((aspect - 0.5625f) / -0.11250001f);
  return 1.0f - 0.25f * t;
}

void ObjecAutoScaler::Awake() {
  float aspect = 0;
  if (engine::Camera* cam = engine::Camera::main()) {
    aspect = cam->aspect();
  } else if (engine::Screen::height() > 0) {
    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  }
  if (aspect <= 0) return;  // nothing known about the screen: leave the object as authored
  const float k = ScaleForAspect(aspect);
  if (k == 1.0f) return;
  transform()->SetLocalScale({k, k, k});
  if (!script_ObjectPosition) return;
  if (!showOffsetScaler || !showOffsetScaler(*script_ObjectPosition, k)) {
    engine::Log::Warning("ObjecAutoScaler: '" + script_ObjectPosition->name() +
                         "' has no placement component to scale; only the object is scaled");
  }
}

void RegisterObjecAutoScaler() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TemplateRegistry::Register<ObjecAutoScaler>("ObjecAutoScaler")
      .Field("script_ObjectPosition", &ObjecAutoScaler::script_ObjectPosition);
}

}  // namespace shell
