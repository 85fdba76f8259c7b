// Sprite helpers the service screens hold: a renderer whose drawn size is set (YImage), the same with a box
// collider that always covers what is drawn (YImageWithBox), and a source picture from which sprites are cut
// with a pivot, a nine-slice border and a scale (YImageOR). In templates a YImage or YImageWithBox field names
// the object that carries the renderer (and collider): {"ref": "Panel/Button"}; a YImageOR names the picture.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/FieldCodec.h"
#include "engine/templates/FieldCopy.h"

namespace service {

class YImage {
 public:
  YImage() = default;
  explicit YImage(engine::SpriteRenderer* spRen) : m_spRen(spRen) {}
  virtual ~YImage() = default;

  void SetSprite(const engine::SpritePtr& _sprite) { SetSprite(_sprite, {0, 0}); }
  virtual void SetSprite(const engine::SpritePtr& _sprite, engine::Vector2 _size);
  // The drawn size (a sliced sprite stretches to it).
  virtual void SetSize(engine::Vector2 _size);
  // The drawn size becomes what the renderer covers now.
  void SetSize();
  engine::SpriteRenderer* _spRen() const { return m_spRen; }

  engine::SpriteRenderer* m_spRen = nullptr;
};

class YImageWithBox : public YImage {
 public:
  YImageWithBox() = default;
  YImageWithBox(engine::SpriteRenderer* spRen, engine::BoxCollider2D* box) : YImage(spRen), mh_boxCollider2d(box) {}
  using YImage::SetSize;
  void SetSize(engine::Vector2 _size) override;

  engine::BoxCollider2D* mh_boxCollider2d = nullptr;
};

class YImageOR {
 public:
  // Cuts a sprite from the whole picture: pivot 0..1 in each axis, border in picture pixels (left, bottom,
  // right, top), pixelsPerUnit <= 0 makes the sprite one world unit tall. Null (and logged) without a picture.
  engine::SpritePtr CreateSprite(engine::Vector2 pivot, engine::SpriteBorder border = {}, float pixelsPerUnit = 0);
  const engine::SpritePtr& _getSprite() const { return mr_spriteOR; }

  engine::SpritePtr mr_textureOR;  // scene data: the source picture
  engine::SpritePtr mr_spriteOR;
};

}  // namespace service

namespace engine {

template <>
struct FieldCodec<service::YImage> {
  using Parsed = FieldCodec<SpriteRenderer*>::Parsed;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    return FieldCodec<SpriteRenderer*>::Parse(v, out, ctx);
  }
  static void Apply(service::YImage& field, const Parsed& p, const InstanceContext& ic) {
    FieldCodec<SpriteRenderer*>::Apply(field.m_spRen, p, ic);
  }
};

template <>
struct FieldCodec<service::YImageWithBox> {
  using Parsed = FieldCodec<SpriteRenderer*>::Parsed;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    return FieldCodec<SpriteRenderer*>::Parse(v, out, ctx);
  }
  static void Apply(service::YImageWithBox& field, const Parsed& p, const InstanceContext& ic);
};

// A copy of an object points its YImage fields at the renderer and collider of the copy.
template <>
struct FieldCopy<service::YImage> : FieldCopyMembers<service::YImage, &service::YImage::m_spRen> {};
template <>
struct FieldCopy<service::YImageWithBox>
    : FieldCopyMembers<service::YImageWithBox, &service::YImageWithBox::m_spRen,
                       &service::YImageWithBox::mh_boxCollider2d> {};

template <>
struct FieldCodec<service::YImageOR> {
  using Parsed = SpritePtr;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    return FieldCodec<SpritePtr>::Parse(v, out, ctx);
  }
  static void Apply(service::YImageOR& field, const Parsed& p, const InstanceContext&) { field.mr_textureOR = p; }
};

}  // namespace engine
