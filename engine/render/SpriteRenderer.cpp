#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Three cuts of a span: where the near border ends and the far border starts, both shrunk
// proportionally when the span is shorter than the two borders together.
void Cuts(float start, float length, float nearBorder, float farBorder, float out[4]) {
  const float total = nearBorder + farBorder;
  const float k = total > length && total > 0 ? length / total : 1.0f;
  out[0] = start;
  out[1] = start + nearBorder * k;
  out[2] = start + length - farBorder * k;
  out[3] = start + length;
}

}  // namespace

Rect SpriteRenderer::localRect() const {
  // A sliced renderer's drawn size is the template's own: it stands, centred, when the picture is missing, so
  // hit areas and measured boxes keep what the template gives.
  if (!sprite) return drawMode == SpriteDrawMode::Sliced ? Rect{-size.x / 2, -size.y / 2, size.x, size.y} : Rect{};
  const Rect& r = sprite->rect();
  const float ppu = sprite->pixelsPerUnit();
  if (drawMode == SpriteDrawMode::Sliced) {
    const float px = r.width > 0 ? sprite->pivot().x / r.width : 0.5f;
    const float py = r.height > 0 ? sprite->pivot().y / r.height : 0.5f;
    return {-px * size.x, -py * size.y, size.x, size.y};
  }
  return {-sprite->pivot().x / ppu, -sprite->pivot().y / ppu, r.width / ppu, r.height / ppu};
}

Bounds SpriteRenderer::bounds() const {
  Rect r = localRect();
  if (flipX) r.x = -r.x - r.width;
  if (flipY) r.y = -r.y - r.height;
  return WorldBoundsOfRect(transform()->localToWorldMatrix(), r);
}

void SpriteRenderer::Submit(DrawList& list, const Matrix4x4& toScreen) const {
  if (!sprite) return;
  Matrix4x4 m = toScreen * transform()->localToWorldMatrix();
  if (flipX || flipY) m = m * Matrix4x4::TRS({}, Quaternion::identity(), {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1});
  Texture* tex = sprite->texture().get();
  const Rect r = localRect();
  const float u0 = sprite->u0(), u1 = sprite->u1(), vb = sprite->vBottom(), vt = sprite->vTop();

  if (drawMode == SpriteDrawMode::Simple || !sprite->border().any()) {
    const SDL_FPoint c[4] = {ProjectPoint(m, r.x, r.y), ProjectPoint(m, r.xMax(), r.y), ProjectPoint(m, r.xMax(), r.yMax()),
                             ProjectPoint(m, r.x, r.yMax())};
    list.Quad(tex, c, u0, u1, vb, vt, color);
    return;
  }
  // Nine slices: corners keep their size, edges stretch one way, the middle both ways.
  const SpriteBorder& b = sprite->border();
  const float ppu = sprite->pixelsPerUnit();
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  float xs[4], ys[4], us[4], vs[4];
  Cuts(r.x, r.width, b.left / ppu, b.right / ppu, xs);
  Cuts(r.y, r.height, b.bottom / ppu, b.top / ppu, ys);
  us[0] = u0;
  us[1] = u0 + b.left / tw;
  us[2] = u1 - b.right / tw;
  us[3] = u1;
  vs[0] = vb;  // v runs down the texture: the bottom edge has the larger v
  vs[1] = vb - b.bottom / th;
  vs[2] = vt + b.top / th;
  vs[3] = vt;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const SDL_FPoint c[4] = {ProjectPoint(m, xs[i], ys[j]), ProjectPoint(m, xs[i + 1], ys[j]), ProjectPoint(m, xs[i + 1], ys[j + 1]),
                               ProjectPoint(m, xs[i], ys[j + 1])};
      list.Quad(tex, c, us[i], us[i + 1], vs[j], vs[j + 1], color);
    }
  }
}

}  // namespace engine
