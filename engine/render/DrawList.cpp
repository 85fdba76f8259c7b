#include "engine/render/DrawList.h"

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
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({corners[0], color, {u0, vBottom}});
  vertices_.push_back({corners[1], color, {u1, vBottom}});
  vertices_.push_back({corners[2], color, {u1, vTop}});
  vertices_.push_back({corners[3], color, {u0, vTop}});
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
