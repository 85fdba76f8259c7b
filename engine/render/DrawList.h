// Collects textured triangles and sends them to SDL_RenderGeometry in as few calls as possible:
// consecutive submissions that share a texture become one call.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class DrawList {
 public:
  // The target's view is read once: a list draws into one viewport.
  explicit DrawList(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) SDL_RenderGetViewport(renderer_, &view_);
  }

  // A quad: corners in order bottom-left, bottom-right, top-right, top-left (target pixels),
  // with texture coordinates u0..u1 (left to right) and v for the bottom and top edges.
  void Quad(Texture* texture, const SDL_FPoint corners[4], float u0, float u1, float vBottom, float vTop, Color c);
  // Free-form triangles (untextured when texture is null).
  void Triangles(Texture* texture, const SDL_Vertex* vertices, int count);
  void Flush();

  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }

 private:
  void Use(Texture* texture);
  void PushQuad(const SDL_FPoint q[4], float u0, float u1, float vBottom, float vTop, SDL_Color color);
  static constexpr float kMaxPieceSpan = 256.0f;
  SDL_Renderer* renderer_;
  SDL_Rect view_{};  // empty when unknown: nothing is clipped
  Texture* texture_ = nullptr;
  bool hasTexture_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

SDL_Color ToSdlColor(Color c);

// A point of the x-y plane through a matrix, as target pixels.
inline SDL_FPoint ProjectPoint(const Matrix4x4& m, float x, float y) {
  const Vector3 p = m.MultiplyPoint({x, y, 0});
  return {p.x, p.y};
}
// The axis-aligned world box around a local rectangle placed by a matrix.
Bounds WorldBoundsOfRect(const Matrix4x4& localToWorld, const Rect& r);

}  // namespace engine
