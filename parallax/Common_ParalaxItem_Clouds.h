// A cloud piece: each time it is made it takes a random picture and a random uniform size.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "parallax/ParalaxItem.h"

namespace parallax {

class Common_ParalaxItem_Clouds final : public ParalaxItem {
 public:
  // Scene data.
  engine::Ref<engine::SpriteRenderer> cloudSpriteRenderer;  // the renderer on this object when unset
  engine::Vector2 cloudSize_Range = {0.5f, 1.0f};
  std::vector<engine::SpritePtr> list_Clouds;

  void Awake() override;
  void SetImg() override;

 private:
  bool emptyListLogged = false;
};

}  // namespace parallax
