// The car's drawing component, the one the levels hold: washing and painting through NC_Draw, the chosen paint
// colour, the dirt opacity, the tyre pictures, and whether a tool is over a part of the car it can work on.
#pragma once

#include <cstdint>
#include <vector>

#include "car/NC_Draw.h"
#include "car/TOOL_TYPE.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace car {

class NCar_General;

class NCar_Draw final : public engine::Component {
 public:
  // Scene data.
  NC_Draw* script_Draw = nullptr;
  std::vector<engine::SpritePtr> list_Tires;  // the tyre pictures a wheel can take (NCar_Whell::SetTire)

  NCar_General* carGeneral = nullptr;
  int paintColorID = 0;

  void Init(NCar_General* _carGeneral) { carGeneral = _carGeneral; }
  // The drawing setup, then every dirt layer transparent.
  void InitDraw();

  // The dirt layers' opacity (body, eyes, wheels); 1 until InitDraw.
  float DrawAlpha() const { return drawAlpha; }
  void SetDrawAlpha(float a);

  void SetPaintColorID(int colorID);
  // The palette's colour of paintColorID; white when the palette has no such colour.
  engine::Color GetPaintColor() const;
  void SetPaintStickID(int stickID);
  void SetTool(NC_Draw::TOOL_TYPE toolType);
  void SetDrawMode(NC_Draw::DRAW_MODE drawMode);
  void Autowash_Wash(float t);
  void Autowash_Dry(float t);
  // Screen pixels.
  void OnTouch_Down(engine::Vector3 pos);
  void OnTouch_Drag(engine::Vector3 pos);
  void OnTouch_Up(engine::Vector3 pos);

  // Whether the part the tool works on is not transparent under the world point touchPos: the body's paintable
  // back for the paint brush and stickers, a wheel for the wash brush, the body (or else a wheel) for the
  // sprayer, the body or the eyes for the other tools. The body and the eyes are their whole silhouette, back
  // and front, since their front pictures hold only line art.
  bool CheckTouchTool(engine::Vector3 touchPos, TOOL_TYPE toolType) const;

  // The texture pixel a renderer shows at a world point (0xAABBGGRR as in memory), transparent black off it.
  static uint32_t GetColorUnderPoint(const engine::SpriteRenderer* renderer, engine::Vector3 point);

 private:
  float drawAlpha = 1;
};

}  // namespace car
