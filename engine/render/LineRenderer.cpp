/*
 * Turns a list of points into flat quads in the x/y plane, two triangles a segment, with width and
 * colour running from the start values to the end values. Submit works in world space and projects
 * only the finished corners; bounds gives the box that culling tests. Both fetch points through
 * WorldPoint, so they agree on the coordinate space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

namespace engine {

Vector3 LineRenderer::WorldPoint(size_t i) const {
  return useWorldSpace ? positions[i] : transform()->TransformPoint(positions[i]);
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds b(WorldPoint(0), Vector3::zero());
  for (size_t i = 1; i < positions.size(); ++i) b.Encapsulate(WorldPoint(i));
  const float w = std::max(startWidth, endWidth);
  // Extents are half sizes and the strip reaches half a width from its points, so this leaves a
  // margin.
  b.extents = b.extents + Vector3(w, w, 0);
  return b;
}

void LineRenderer::Submit(DrawList& list, const Matrix4x4& toScreen) const {
  const size_t n = positions.size();
  if (n < 2) return;
  // Three points make 3 segments when looped, the last running from point 2 back to point 0 by the
  // modulo below, and 2 when open.
  const size_t segments = loop ? n : n - 1;
  std::vector<SDL_Vertex> v;
  v.reserve(segments * 6);
  for (size_t s = 0; s < segments; ++s) {
    const Vector3 a = WorldPoint(s), b = WorldPoint((s + 1) % n);
    // Progress goes by segment index, not by length: of 4 segments the second runs from 0.25 to
    // 0.5 however long it is.
    const float ta = static_cast<float>(s) / static_cast<float>(segments);
    const float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vector3 dir = (b - a).normalized();
    const Vector3 normal(-dir.y, dir.x, 0);
    const float wa = Mathf::LerpUnclamped(startWidth, endWidth, ta) * 0.5f;
    const float wb = Mathf::LerpUnclamped(startWidth, endWidth, tb) * 0.5f;
    const SDL_Color ca = ToSdlColor(Color::LerpUnclamped(startColor, endColor, ta));
    const SDL_Color cb = ToSdlColor(Color::LerpUnclamped(startColor, endColor, tb));
    auto P = [&](Vector3 p) {
      const Vector3 q = toScreen.MultiplyPoint(p);
      return SDL_FPoint{q.x, q.y};
    };
    const SDL_Vertex a0{P(a + normal * wa), ca, {0, 0}}, a1{P(a - normal * wa), ca, {0, 0}};
    const SDL_Vertex b0{P(b + normal * wb), cb, {0, 0}}, b1{P(b - normal * wb), cb, {0, 0}};
    v.insert(v.end(), {a0, a1, b1, a0, b1, b0});
  }
  list.Triangles(nullptr, v.data(), static_cast<int>(v.size()));
}

}  // namespace engine
