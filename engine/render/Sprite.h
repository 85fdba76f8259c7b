// A sprite: a rectangle of a texture with a pivot, a nine-slice border and a scale (pixels per world unit).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // pixels
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 400.0f;

  // rect: pixels of the texture, y from the bottom; pivot: 0..1 of the rect from its bottom-left.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});

  const TexturePtr& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }  // pixels from the rect's bottom-left
  float pixelsPerUnit() const { return ppu_; }
  const SpriteBorder& border() const { return border_; }
  // Local bounds in world units, relative to the pivot.
  Bounds bounds() const;
  Vector2 worldSize() const { return {rect_.width / ppu_, rect_.height / ppu_}; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  // Texture coordinates (0..1, v from the top) of the rect.
  float u0() const { return rect_.x / texture_->width(); }
  float u1() const { return (rect_.x + rect_.width) / texture_->width(); }
  float vTop() const { return (texture_->height() - (rect_.y + rect_.height)) / texture_->height(); }
  float vBottom() const { return (texture_->height() - rect_.y) / texture_->height(); }

 private:
  Sprite() = default;
  TexturePtr texture_;
  Rect rect_;
  Vector2 pivot_;
  float ppu_ = kDefaultPixelsPerUnit;
  SpriteBorder border_;
  std::string name_;
};

using SpritePtr = std::shared_ptr<Sprite>;

// A built-in plain white square (1 x 1 world units), tinted by the renderer's colour.
inline constexpr const char* kWhiteSpritePath = "Builtin/White";

// Loads sprites by resource path: "<path>.png" plus an optional "<path>.sprite.json" with
// {"ppu": 400, "pivot": [0.5, 0.5], "border": [left, bottom, right, top], "size": [width, height]}. The size (in
// pixels) is used only when the picture cannot be read: the sprite then stands in empty at that size. Registered
// with Resources.
void RegisterSpriteLoaders();

}  // namespace engine
