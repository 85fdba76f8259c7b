/*
 * Translates between the level and the car painter, which is reached through
 * DrawPlatform::Client(). InitDraw must run first: it measures the screen, hands over the layers
 * of body, wheels and eyes, and leaves the painter in washing mode. After that each touch resends
 * the part positions through TexturesUpdate and then goes out itself, converted by the same
 * ToPlugin arithmetic as the positions, so both stay in one frame. The automatic wash and dryer
 * use water stops that TexturesUpdate also computes from the body's dirt layer.
 */
#include "car/NC_Draw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "car/DrawClient.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureGroup.h"
#include "car/NTextureManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

namespace {

constexpr const char* kClass = "NC_Draw";

std::string PluginPathOf(NCar_Texture* layer) { return layer ? layer->TexturePluginPath() : std::string(); }

std::string CommonPath(TEXTURE_TYPE type) {
  if (NTextureManager* cache = NTextureManager::instance)
    if (NTextureInfo* info = cache->GetCacheByType(type)) return info->TexturePluginPath();
  // Without a cache the painter still reads the shipped picture by its own path.
  return NTextureManager::CommonPluginPath(type);
}

// Gives 0 for a missing group or one without a dirt texture, so callers can pass the result on
// unchecked.
int DirtHandle(const NCar_TextureGroup* group) {
  return group && group->DirtTexture() ? group->DirtTexture()->handle() : 0;
}

// The layer that places the car's frame: the body's front (or back) with a picture.
NCar_Texture* Reference(const NCar_TextureGroup* body) {
  NCar_Texture* layer = body ? body->Source() : nullptr;
  engine::SpriteRenderer* sr = layer ? layer->TextureSR() : nullptr;
  // A layer without a picture counts as no reference at all, which is why callers read
  // sprite->pixelsPerUnit() without a test of their own.
  return sr && sr->sprite ? layer : nullptr;
}

}  // namespace

// Only the body's origin goes through the camera; the rest is an offset in the body's own pixels,
// so the car's scale and rotation drop out of it. With _screen 2, an origin at screen x 800
// anchors at 400, and a point 0.5 local units to the right at 400 pixels per unit becomes 400 +
// 200 = 600. Without a body picture the plain screen position is used, and without a camera the
// world x and y.
engine::Vector2 NC_Draw::ToPlugin(engine::Vector3 world) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return {world.x, world.y};
  NCar_Texture* ref = Reference(body);
  if (!ref) {
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x / _screen, s.y / _screen};
  }
  engine::Transform* t = ref->TextureTransform();
  const float ppu = ref->TextureSR()->sprite->pixelsPerUnit();
  const engine::Vector3 anchor = cam->WorldToScreenPoint(t->position());
  const engine::Vector3 local = t->InverseTransformPoint(world);
  return {anchor.x / _screen + local.x * ppu, anchor.y / _screen + local.y * ppu};
}

engine::Vector2 NC_Draw::ScreenUnitsToPlugin(engine::Vector2 screenUnits) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return screenUnits;
  engine::Vector3 world = cam->ScreenToWorldPoint({screenUnits.x * _screen, screenUnits.y * _screen, 0});
  // A screen point carries no depth of its own, so it is moved to the body's z; on a body tilted
  // out of the screen plane another z would shift the local x and y.
  if (NCar_Texture* ref = Reference(body)) world.z = ref->TextureTransform()->position().z;
  return ToPlugin(world);
}

engine::Vector2 NC_Draw::PluginCorner(NCar_Texture* layer) const {
  engine::SpriteRenderer* sr = layer ? layer->TextureSR() : nullptr;
  if (!sr || !sr->sprite) return {};
  const engine::Sprite& s = *sr->sprite;
  // The pivot is the layer's local origin, so the corner lies at minus the pivot: a pivot of (200,
  // 100) pixels at 400 per unit gives (-0.5, -0.25).
  return ToPlugin(
      layer->TextureTransform()->TransformPoint({-s.pivot().x / s.pixelsPerUnit(), -s.pivot().y / s.pixelsPerUnit(), 0}));
}

NC_Draw::PluginPoint NC_Draw::PluginPosition(NCar_Texture* layer) const {
  const engine::Vector2 p = PluginCorner(layer);
  // The cast drops the fraction on both sides of zero: 3.7 becomes 3 and -3.7 becomes -3.
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

float NC_Draw::UnitsPerScreenUnit() const {
  const engine::Camera* cam = engine::Camera::main();
  NCar_Texture* ref = Reference(body);
  if (!cam || !ref) return 1;
  // One world unit along the car's x axis is ppu painter units; measure how many screen units it covers.
  engine::Transform* t = ref->TextureTransform();
  const float ppu = ref->TextureSR()->sprite->pixelsPerUnit();
  const engine::Vector3 a = cam->WorldToScreenPoint(t->TransformPoint({0, 0, 0}));
  const engine::Vector3 b = cam->WorldToScreenPoint(t->TransformPoint({1, 0, 0}));
  const float screenUnits = std::hypot(b.x - a.x, b.y - a.y) / _screen;
  // At 400 pixels per unit, a car shown at half size covers 200 screen units per local unit, so
  // the ratio is 2 and a stroke of 80 is sent as 160. A car shrunk to almost nothing falls back to
  // 1 rather than dividing by zero.
  return screenUnits > 1e-6f ? ppu / screenUnits : 1;
}

float NC_Draw::StrokeWidth() const { return static_cast<float>(m_diametr) * UnitsPerScreenUnit(); }

void NC_Draw::InitDraw(NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error(kClass, "InitDraw", "no main camera; the car cannot be washed or painted");
    return;
  }
  const float screenW = static_cast<float>(engine::Screen::width());
  const float screenH = static_cast<float>(engine::Screen::height());
  // Doubling the coordinate of the screen's edge gives the full extent for a camera centred on the
  // world origin.
  _width = 2 * cam->ScreenToWorldPoint({screenW, 0, 0}).x;
  _height = 2 * cam->ScreenToWorldPoint({0, screenH, 0}).y;
  // A screen 1600 pixels high gives 2. This must be set before the first PluginPosition, since the
  // conversions divide by it; the next line keeps a zero height from reaching them.
  _screen = screenH / PIXEL_PER_UNIT;
  if (!(_screen > 0)) _screen = 1;

  IDrawClient& client = DrawPlatform::Client();
  client.InitIndexScreen(_screen);
  if (body) {
    // The group is initialised before DirtHandle reads its dirt texture; wheels and eyes follow
    // the same order.
    body->InitDraw();
    const PluginPoint p = PluginPosition(body->Source());
    client.InitBody(p.x, p.y, 0, 0, PluginPathOf(body->textureBack), PluginPathOf(body->textureFront), DirtHandle(body));
  } else {
    engine::Log::Error(kClass, "InitDraw", "'" + gameObject()->name() + "' has no body layers to draw on");
  }
  for (NCar_TextureGroup* wheel : list_Whells) {
    if (!wheel) continue;
    wheel->InitDraw();
    const PluginPoint p = PluginPosition(wheel->Source());
    client.InitWheel(p.x, p.y, 0, 0, PluginPathOf(wheel->Source()), DirtHandle(wheel));
  }
  for (NCar_TextureGroup* eye : list_Eyes) {
    if (!eye) continue;
    eye->InitDraw();
    const PluginPoint p = PluginPosition(eye->Source());
    client.InitEyes(p.x, p.y, 0, 0, PluginPathOf(eye->textureBack), PluginPathOf(eye->textureFront), DirtHandle(eye));
  }
  TexturesUpdate();
  SetDrawMode(DRAW_MODE::WASHING_MODE);
  // Recorded here because TexturesUpdate above skips the stroke while the field is still -1; from
  // now on it resends the width only on a change.
  sentStrokeWidth_ = StrokeWidth();
  client.SetStrokeWidth(sentStrokeWidth_);
  client.SetWater(CommonPath(TEXTURE_TYPE::washing_water));
}

void NC_Draw::TexturesUpdate() {
  IDrawClient& client = DrawPlatform::Client();
  const float h = PIXEL_PER_UNIT;  // the screen's height in painter units
  auto place = [&](NCar_TextureGroup* group, int number) {
    if (!group || !group->textureDirty) return;
    NCar_Texture* dirt = group->textureDirty;
    const PluginPoint p = PluginPosition(dirt);
    // The dirt layer's own type picks the call, not the list the group came from; mudguards share
    // the wheels' numbering.
    switch (dirt->CarTextureType) {
      case NCar_Texture::CAR_TEXTURE_TYPE::body: {
        const float x = PluginCorner(dirt).x;
        autowashPosUp = {x, 0.75f * h};
        autowashPosCenter = {x, -0.05f * h};
        autowashPosDown = {x, -1.05f * h};
        client.SetBodyPosition(p.x, p.y);
        break;
      }
      case NCar_Texture::CAR_TEXTURE_TYPE::wing:
      case NCar_Texture::CAR_TEXTURE_TYPE::whell: client.SetWheelPosition(p.x, p.y, number); break;
      case NCar_Texture::CAR_TEXTURE_TYPE::eye: client.SetEyePosition(p.x, p.y, number); break;
    }
  };
  place(body, 0);
  for (size_t i = 0; i < list_Whells.size(); ++i) place(list_Whells[i], static_cast<int>(i));
  for (size_t i = 0; i < list_Eyes.size(); ++i) place(list_Eyes[i], static_cast<int>(i));
  // A car shown at another size since the last touch gets a stroke as wide on screen as before.
  if (sentStrokeWidth_ > 0) {
    const float width = StrokeWidth();
    // The tolerance is a thousandth of the width sent: at 80, a change of 0.05 is ignored and one
    // of 0.1 is sent. This keeps rounding noise from resending the stroke at every touch.
    if (std::fabs(width - sentStrokeWidth_) > 1e-3f * sentStrokeWidth_) {
      sentStrokeWidth_ = width;
      client.SetStrokeWidth(width);
    }
  }
}

void NC_Draw::SetDrawMode(DRAW_MODE drawMode) {
  IDrawClient& client = DrawPlatform::Client();
  switch (drawMode) {
    case DRAW_MODE::WASHING_MODE:
      client.SetWashingMode(CommonPath(TEXTURE_TYPE::washing_dirt_brush), CommonPath(TEXTURE_TYPE::washing_dirt_sprayer),
                            CommonPath(TEXTURE_TYPE::washing_dirt_wisp), CommonPath(TEXTURE_TYPE::washing_foam));
      break;
    case DRAW_MODE::AUTO_WASHING_MODE:
      // Refreshes the water stops for the car's present place before the wash or dryer starts
      // reading them.
      TexturesUpdate();
      client.SetAutoWashingMode(CommonPath(TEXTURE_TYPE::washing_water));
      break;
    case DRAW_MODE::PAINTING_MODE:
      client.SetPaintingMode(PluginPathOf(body ? body->textureFront : nullptr), backColor);
      break;
  }
}

void NC_Draw::SetTool(TOOL_TYPE toolType) { DrawPlatform::Client().SetTool(static_cast<int>(toolType)); }

void NC_Draw::SetPaintColorID(int colorID) {
  if (colorID < 0 || colorID >= static_cast<int>(brushColors.size())) {
    engine::Log::Error(kClass, "SetPaintColorID",
                       "colour " + std::to_string(colorID) + " is not in the palette of " +
                           std::to_string(brushColors.size()) + "; the colour stays");
    return;
  }
  DrawPlatform::Client().SetColor(brushColors[static_cast<size_t>(colorID)]);
}

void NC_Draw::SetPaintStickID(int stickID) {
  NTextureManager* cache = NTextureManager::instance;
  NTextureInfo* sticker = cache ? cache->GetCacheSticker(stickID) : nullptr;
  if (sticker) DrawPlatform::Client().SetSticker(sticker->TexturePluginPath());
}

void NC_Draw::SendWater(engine::Vector2 line, bool leadingTop) {
  // The painter's sheet is one of its screens high above the line. The edge that does the work (the bottom while
  // washing, the top while drying) is put where the line is on the real screen.
  const float h = PIXEL_PER_UNIT;
  // While drying, a line at -40 has its top edge at 760, and one at -840 has it at -40. The edge
  // is converted and the 800 taken off again, so the edge, not the line, lands exactly on a scaled
  // car.
  const float edge = leadingTop ? line.y + h : line.y;
  const float y = ScreenUnitsToPlugin({line.x, edge}).y - (leadingTop ? h : 0);
  DrawPlatform::Client().DrawWater(line.x, y);
}

void NC_Draw::SetAutowash_Wash(float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  // Halfway, at t = 0.5, the line is at 600 - 320 = 280.
  SendWater({autowashPosCenter.x, autowashPosUp.y + c * (autowashPosCenter.y - autowashPosUp.y)}, false);
}

void NC_Draw::SetAutowash_Dry(float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  SendWater({autowashPosCenter.x, autowashPosCenter.y + c * (autowashPosDown.y - autowashPosCenter.y)}, true);
}

namespace {
engine::Vector2 TouchPoint(const NC_Draw& draw, engine::Vector3 pos) {
  // Touches are sent multiplied by _screen again, unlike the part positions, which go out in plain
  // painter units. On an unscaled car under the usual camera the result is the touched pixel
  // itself.
  return draw.ScreenUnitsToPlugin({pos.x / draw._screen, pos.y / draw._screen}) * draw._screen;
}
}  // namespace

void NC_Draw::OnTouch_Down(engine::Vector3 pos) {
  // Positions go first, so that a car moved since the last touch is not hit at its old place.
  TexturesUpdate();
  const engine::Vector2 p = TouchPoint(*this, pos);
  DrawPlatform::Client().TouchDown(p.x, p.y);
}

void NC_Draw::OnTouch_Drag(engine::Vector3 pos) {
  TexturesUpdate();
  const engine::Vector2 p = TouchPoint(*this, pos);
  DrawPlatform::Client().TouchDragg(p.x, p.y);
}

void NC_Draw::OnTouch_Up(engine::Vector3 pos) {
  TexturesUpdate();
  const engine::Vector2 p = TouchPoint(*this, pos);
  DrawPlatform::Client().TouchUp(p.x, p.y);
}

// The alpha is not stored here; NCar_Draw::SetDrawAlpha keeps the last value.
void NC_Draw::SetAlphaColor(float a) {
  if (body) body->SetAlphaColor(a);
  for (NCar_TextureGroup* eye : list_Eyes)
    if (eye) eye->SetAlphaColor(a);
  for (NCar_TextureGroup* wheel : list_Whells)
    if (wheel) wheel->SetAlphaColor(a);
}

}  // namespace car
