// Draws a sprite, tinted by a colour, optionally flipped, simply or nine-sliced to a drawn size.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vector2 size{1, 1};  // drawn size in world units (sliced mode)

  Bounds bounds() const override;
  void Submit(DrawList& list, const Matrix4x4& toScreen) const override;

  // The local rectangle drawn, relative to the object's origin (world units before the transform).
  Rect localRect() const;
};

}  // namespace engine
