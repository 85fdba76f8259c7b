// Washing, painting, dirt layers and tyre sprites. This is the shape the car root needs; the drawing setup and
// the tool checks come with the car drawing module.
#pragma once

#include <vector>

#include "car/TOOL_TYPE.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace car {

class NCar_General;

class NCar_Draw final : public engine::Component {
 public:
  NCar_General* carGeneral = nullptr;
  std::vector<engine::SpritePtr> list_Tires;  // the tyre pictures a wheel can take (NCar_Whell::SetTire)

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
  void InitDraw() {}
  // Whether the tool works on an opaque part of the car under touchPos; nothing is drawable yet.
  bool CheckTouchTool(engine::Vector3 /*touchPos*/, TOOL_TYPE /*toolType*/) { return false; }
};

}  // namespace car
