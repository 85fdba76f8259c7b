#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

SDL_Color ToSdlColor(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Bounds WorldBoundsOfRect(const Matrix4x4& m, const Rect& r) {
  Bounds b(m.MultiplyPoint({r.x, r.y, 0}), Vector3::zero());
  b.Encapsulate(m.MultiplyPoint({r.xMax(), r.y, 0}));
  b.Encapsulate(m.MultiplyPoint({r.xMax(), r.yMax(), 0}));
  b.Encapsulate(m.MultiplyPoint({r.x, r.yMax(), 0}));
  return b;
}

// Cuts the span a..b (either way round) to lo..hi and its texture coordinates ta..tb alike; false when
// nothing of it is left.
static bool ClipSpan(float& a, float& b, float& ta, float& tb, float lo, float hi) {
  if (a == b) return true;
  if (std::max(a, b) <= lo || std::min(a, b) >= hi) return false;
  const float na = std::clamp(a, lo, hi), nb = std::clamp(b, lo, hi);
  const float nta = ta + (tb - ta) * (na - a) / (b - a), ntb = ta + (tb - ta) * (nb - a) / (b - a);
  a = na;
  b = nb;
  ta = nta;
  tb = ntb;
  return true;
}

void DrawList::Use(Texture* texture) {
  if (hasTexture_ && texture == texture_) return;
  Flush();
  texture_ = texture;
  hasTexture_ = true;
}

void DrawList::Quad(Texture* texture, const SDL_FPoint corners[4], float u0, float u1, float vBottom, float vTop,
                    Color c) {
  Use(texture);
  const SDL_Color color = ToSdlColor(c);
  if (color.a == 0) return;
  const SDL_FPoint* q = corners;
  const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
  if (!upright) {
    PushQuad(q, u0, u1, vBottom, vTop, color);
    return;
  }
  // SDL's software renderer maps the texture wrongly onto triangles that reach far past the left or top of the
  // view (scenery tiles scrolling out show cut and shifted pictures). An upright quad is clipped to the view
  // here, its texture coordinates cut to match, so the renderer only ever sees on-screen corners.
  float x0 = q[0].x, x1 = q[1].x, yb = q[0].y, yt = q[3].y;
  if (view_.w > 0 && view_.h > 0) {
    if (!ClipSpan(x0, x1, u0, u1, 0.0f, static_cast<float>(view_.w))) return;
    if (!ClipSpan(yb, yt, vBottom, vTop, 0.0f, static_cast<float>(view_.h))) return;
  }
  // Large triangles come out sheared in the same renderer: an upright quad is drawn as pieces of at most
  // kMaxPieceSpan pixels a side, sharing their edges exactly.
  const int nx = std::max(1, static_cast<int>(std::ceil(std::fabs(x1 - x0) / kMaxPieceSpan)));
  const int ny = std::max(1, static_cast<int>(std::ceil(std::fabs(yt - yb) / kMaxPieceSpan)));
  for (int j = 0; j < ny; ++j) {
    const float fa = static_cast<float>(j) / ny, fb = static_cast<float>(j + 1) / ny;
    const float ya = yb + (yt - yb) * fa, yc = j + 1 == ny ? yt : yb + (yt - yb) * fb;
    const float va = vBottom + (vTop - vBottom) * fa, vc = j + 1 == ny ? vTop : vBottom + (vTop - vBottom) * fb;
    for (int i = 0; i < nx; ++i) {
      const float ga = static_cast<float>(i) / nx, gb = static_cast<float>(i + 1) / nx;
      const float xa = x0 + (x1 - x0) * ga, xc = i + 1 == nx ? x1 : x0 + (x1 - x0) * gb;
      const float ua = u0 + (u1 - u0) * ga, uc = i + 1 == nx ? u1 : u0 + (u1 - u0) * gb;
      const SDL_FPoint piece[4] = {{xa, ya}, {xc, ya}, {xc, yc}, {xa, yc}};
      PushQuad(piece, ua, uc, va, vc, color);
    }
  }
}

void DrawList::PushQuad(const SDL_FPoint q[4], float u0, float u1, float vBottom, float vTop, SDL_Color color) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({q[0], color, {u0, vBottom}});
  vertices_.push_back({q[1], color, {u1, vBottom}});
  vertices_.push_back({q[2], color, {u1, vTop}});
  vertices_.push_back({q[3], color, {u0, vTop}});
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), idx, idx + 6);
}

void DrawList::Triangles(Texture* texture, const SDL_Vertex* vertices, int count) {
  Use(texture);
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < count; ++i) indices_.push_back(base + i);
}

void DrawList::Flush() {
  if (indices_.empty()) return;
  SDL_Texture* native = texture_ ? texture_->Native(renderer_) : nullptr;
  if (!texture_ || native) {
    SDL_RenderGeometry(renderer_, native, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++drawCalls_;
    triangles_ += static_cast<int>(indices_.size()) / 3;
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
