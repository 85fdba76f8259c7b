// The sprites that fade in over the dirty car at the end of the road (flies, stink lines, a mud blob), placed at
// the car's upper-front corner and carried along with its body.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace car {
class NCar_General;
}

namespace levels::introduction {

class Introduction_CarMound_Aplha final : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> selfSpriteRenderer;  // the renderer on this object when unset

  // White, fully transparent.
  void Init();
  // After delay seconds, the alpha rises from 0 to 1 over time seconds.
  void Show(float delay, float time);

 private:
  engine::SpriteRenderer* Renderer();
};

class Introduction_CarMound final : public engine::Component {
 public:
  engine::Transform* _transform = nullptr;  // this object's when unset
  std::vector<engine::Ref<Introduction_CarMound_Aplha>> list_Apha;

  void Init(car::NCar_General* curCar);
  void Show();
};

}  // namespace levels::introduction
