// Shrinks an object on screens narrower than 9:16 portrait: full size at aspect 0.5625, linearly down to 75 %
// at aspect 0.45 and narrower. Acts once, when the object is created.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace shell {

class ObjecAutoScaler final : public engine::Component {
 public:
  // Scene data: the object whose placement component (its show offset) is scaled with the object.
  engine::GameObject* script_ObjectPosition = nullptr;

  // The placement component lives in the toolkit, above this library: the toolkit installs how a show
  // offset is scaled. Returns false when the object carries no placement component.
  using ShowOffsetScaler = std::function<bool(engine::GameObject& placement, float k)>;
  static ShowOffsetScaler showOffsetScaler;

  // The factor for a screen of this width / height: 1 at 0.5625 and wider, 0.75 at 0.45 and narrower.
  static float ScaleForAspect(float aspect);

  void Awake() override;
};

void RegisterObjecAutoScaler();

}  // namespace shell
