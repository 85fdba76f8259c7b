// Joins a car's picture to the car painter: prepares a dirt texture per car part, tells the painter where each
// part is and which pictures it is made of, chooses its mode, tool, colour, sticker and stroke width, forwards
// the tool's touches and moves the water line of the automatic wash and the dryer.
//
// Where the painter's units meet the level: the painter takes one texture pixel for one unit of its screen,
// which holds only for a car drawn at its own size. The positions and touches sent here are therefore given in
// the car's own frame: a point is placed at the body's true screen spot plus its offset from the body in the
// body's texture pixels. On an unscaled car under a camera of half-height 1 that is the screen itself; on a car
// moved, scaled or under another camera the painter still finds every touch on the texture pixel under it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace car {

class NCar_General;
class NCar_Texture;
class NCar_TextureGroup;

class NC_Draw final : public engine::Component {
 public:
  enum class DRAW_MODE : int { WASHING_MODE = 0, AUTO_WASHING_MODE = 1, PAINTING_MODE = 2 };
  // Sent to the painter as their numbers.
  enum class TOOL_TYPE : int {
    WASHING_WISP_TOOL = 0,
    WASHING_BRUSH_TOOL = 1,
    WASHING_SPRAYER_TOOL = 2,
    PAINTING_BRUSH_TOOL = 3,
    PAINTING_STICKER_TOOL = 4,
  };

  // The painter's screen height in its units; cached car sprites take half of it as pixels per world unit.
  static constexpr float PIXEL_PER_UNIT = 800.0f;

  // Scene data.
  engine::Color backColor{1, 1, 1, 0};             // handed over with painting mode
  NCar_TextureGroup* body = nullptr;
  std::vector<NCar_TextureGroup*> list_Eyes;       // numbered by position
  std::vector<NCar_TextureGroup*> list_Whells;     // wheels and mudguards, numbered by position
  std::vector<engine::Color> brushColors;          // the paint palette by colour id
  int m_diametr = 80;                              // stroke width, screen pixels

  NCar_General* carGeneral = nullptr;

  // Visible world width and height and the index screen (screen height / PIXEL_PER_UNIT), measured by InitDraw.
  float _width = 0, _height = 0, _screen = 1;
  // The water line's stops, in the painter's screen units (set with the positions).
  engine::Vector2 autowashPosUp, autowashPosCenter, autowashPosDown;

  // Once per car, after its layers have their cached sprites: dirt textures, the painter's layers, positions,
  // washing mode, stroke width and water picture.
  void InitDraw(NCar_General* _carGeneral);
  void SetDrawMode(DRAW_MODE drawMode);
  void SetTool(TOOL_TYPE toolType);
  // Colour ids outside the palette are refused with an error.
  void SetPaintColorID(int colorID);
  // Sends the sticker's picture if it is cached; nothing otherwise.
  void SetPaintStickID(int stickID);
  // t from 0 to 1 (clamped): the wash's line falls from 600 to -40, the dryer's from -40 to -840.
  void SetAutowash_Wash(float t);
  void SetAutowash_Dry(float t);
  // Screen pixels, origin bottom-left. Positions are refreshed first.
  void OnTouch_Down(engine::Vector3 pos);
  void OnTouch_Drag(engine::Vector3 pos);
  void OnTouch_Up(engine::Vector3 pos);
  void SetAlphaColor(float a);

  // Tells the painter where every part is now (and the stroke width, when the car's size on screen changed).
  void TexturesUpdate();

  // The painter-unit point of a world point, in the car's frame (see the top of this file).
  engine::Vector2 ToPlugin(engine::Vector3 world) const;
  // The painter-unit point of a point in painter screen units (screen pixels / index screen).
  engine::Vector2 ScreenUnitsToPlugin(engine::Vector2 screenUnits) const;
  struct PluginPoint {
    int x = 0, y = 0;
  };
  // The bottom-left corner of a layer's picture in painter units; truncated towards zero as the painter takes it.
  engine::Vector2 PluginCorner(NCar_Texture* layer) const;
  PluginPoint PluginPosition(NCar_Texture* layer) const;
  // The stroke width sent: m_diametr in screen pixels, as many painter units as the car shows them.
  float StrokeWidth() const;

 private:
  // Painter units per painter screen unit along the car's x axis: 1 on an unscaled car under the usual camera.
  float UnitsPerScreenUnit() const;
  void SendWater(engine::Vector2 line, bool leadingTop);

  float sentStrokeWidth_ = -1;  // what the painter has, -1 before InitDraw
};

}  // namespace car
