/*
 * Gives the car one entry to its NC_Draw and answers whether a tool is over a part it can work on.
 * Most calls are passed straight on and do nothing without script_Draw, while the chosen alpha and
 * colour id are also remembered here. The hit test reads the alpha of the picture's pixel under a
 * world point, so transparent margins do not count as the car.
 */
#include "car/NCar_Draw.h"

#include <algorithm>

#include "car/NCar_General.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

namespace {

// The top byte of the colour is its alpha, and even the faintest non-zero value counts. The
// renderer's own colour plays no part, so a layer faded by its renderer can still be hit.
bool Opaque(NCar_Texture* layer, engine::Vector3 point) {
  return layer && (NCar_Draw::GetColorUnderPoint(layer->TextureSR(), point) >> 24) > 0;
}

// The part's silhouette: its back or its front is not transparent there.
bool OverPart(const NCar_TextureGroup* group, engine::Vector3 point) {
  return group && (Opaque(group->textureFront, point) || Opaque(group->textureBack, point));
}

bool OverAny(const std::vector<NCar_TextureGroup*>& groups, engine::Vector3 point) {
  return std::any_of(groups.begin(), groups.end(), [&](const NCar_TextureGroup* g) { return OverPart(g, point); });
}

}  // namespace

// Takes the world point into the renderer's local space, then to a 0 to 1 position within the
// picture, then to a texture pixel. Anything missing, empty or outside gives 0, which reads as
// transparent.
uint32_t NCar_Draw::GetColorUnderPoint(const engine::SpriteRenderer* renderer, engine::Vector3 point) {
  if (!renderer || !renderer->sprite || !renderer->sprite->texture()) return 0;
  const engine::Sprite& sprite = *renderer->sprite;
  const engine::Texture& texture = *sprite.texture();
  engine::Vector3 local = renderer->transform()->InverseTransformPoint(point);
  // A flipped picture is mirrored about its pivot, so the point is mirrored the same way to find
  // the pixel shown there.
  if (renderer->flipX) local.x = -local.x;
  if (renderer->flipY) local.y = -local.y;
  const engine::Rect r = renderer->localRect();
  if (r.width <= 0 || r.height <= 0) return 0;
  const float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
  if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
  const engine::Rect& px = sprite.rect();  // texture pixels, y from the bottom
  const int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
  if (w <= 0 || h <= 0) return 0;
  // The far edge, u = 1, would give column 256 of a picture 256 wide; the clamp keeps it at 255.
  // Adding px.x allows for a sprite cut from a larger texture.
  const int x = static_cast<int>(px.x) + std::min(static_cast<int>(u * static_cast<float>(w)), w - 1);
  const int yFromBottom = static_cast<int>(px.y) + std::min(static_cast<int>(v * static_cast<float>(h)), h - 1);
  // PixelAt counts rows from the top: in a texture 512 high, the bottom row 0 becomes 511.
  return texture.PixelAt(x, texture.height() - 1 - yFromBottom);
}

void NCar_Draw::InitDraw() {
  if (!script_Draw) {
    engine::Log::Error("NCar_Draw", "InitDraw", "'" + gameObject()->name() + "' has no NC_Draw");
    return;
  }
  script_Draw->InitDraw(carGeneral);
  // Comes after the layers are set up, so they and drawAlpha start together at 0.
  SetDrawAlpha(0);
}

void NCar_Draw::SetDrawAlpha(float a) {
  drawAlpha = a;
  if (script_Draw) script_Draw->SetAlphaColor(a);
}

void NCar_Draw::SetPaintColorID(int colorID) {
  paintColorID = colorID;
  if (script_Draw) script_Draw->SetPaintColorID(colorID);
}

engine::Color NCar_Draw::GetPaintColor() const {
  // With a palette of five, ids 0 to 4 give their colour and any other id gives white.
  if (!script_Draw || paintColorID < 0 || paintColorID >= static_cast<int>(script_Draw->brushColors.size()))
    return engine::Color::white();
  return script_Draw->brushColors[static_cast<size_t>(paintColorID)];
}

void NCar_Draw::SetPaintStickID(int stickID) {
  if (script_Draw) script_Draw->SetPaintStickID(stickID);
}
void NCar_Draw::SetTool(NC_Draw::TOOL_TYPE toolType) {
  if (script_Draw) script_Draw->SetTool(toolType);
}
void NCar_Draw::SetDrawMode(NC_Draw::DRAW_MODE drawMode) {
  if (script_Draw) script_Draw->SetDrawMode(drawMode);
}
void NCar_Draw::Autowash_Wash(float t) {
  if (script_Draw) script_Draw->SetAutowash_Wash(t);
}
void NCar_Draw::Autowash_Dry(float t) {
  if (script_Draw) script_Draw->SetAutowash_Dry(t);
}
void NCar_Draw::OnTouch_Down(engine::Vector3 pos) {
  if (script_Draw) script_Draw->OnTouch_Down(pos);
}
void NCar_Draw::OnTouch_Drag(engine::Vector3 pos) {
  if (script_Draw) script_Draw->OnTouch_Drag(pos);
}
void NCar_Draw::OnTouch_Up(engine::Vector3 pos) {
  if (script_Draw) script_Draw->OnTouch_Up(pos);
}

// touchPos is a world point, unlike the screen pixels that the OnTouch methods take.
bool NCar_Draw::CheckTouchTool(engine::Vector3 touchPos, TOOL_TYPE toolType) const {
  if (!script_Draw) return false;
  const NCar_TextureGroup* body = script_Draw->body;
  const auto wheel = [&] { return OverAny(script_Draw->list_Whells, touchPos); };
  switch (toolType) {
    case TOOL_TYPE::paint_brush:
    // Painting needs the body's back layer under the point; an opaque front alone is not enough.
    case TOOL_TYPE::sticker: return body && Opaque(body->textureBack, touchPos);
    case TOOL_TYPE::sprayer: return OverPart(body, touchPos) || wheel();
    case TOOL_TYPE::wash_brush: return wheel();
    // The remaining tools work on body and eyes but not on wheels, whereas the sprayer above takes
    // wheels and leaves out the eyes.
    default: return OverPart(body, touchPos) || OverAny(script_Draw->list_Eyes, touchPos);
  }
}

}  // namespace car
