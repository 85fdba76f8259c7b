/*
 * Sets the sprite and drawn size of a renderer, keeps a box collider at the same size, and cuts
 * sprites from a source picture. The sizing paths end in the virtual SetSize, which is where the
 * collider follows.
 */
#include "service/ui/YImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"

namespace service {

void YImage::SetSprite(const engine::SpritePtr& _sprite, engine::Vector2 _size) {
  if (!m_spRen) return;
  m_spRen->sprite = _sprite;
  SetSize(_size);
}

void YImage::SetSize(engine::Vector2 _size) {
  if (!m_spRen) return;
  m_spRen->drawMode = engine::SpriteDrawMode::Sliced;
  m_spRen->size = _size;
}

// Extents are half sizes, hence the doubling: 0.5 x 0.25 gives a size of 1 x 0.5.
void YImage::SetSize() {
  if (!m_spRen || !m_spRen->sprite) return;
  const engine::Bounds b = m_spRen->bounds();
  SetSize({2 * b.extents.x, 2 * b.extents.y});
}

void YImageWithBox::SetSize(engine::Vector2 _size) {
  YImage::SetSize(_size);
  // Done even without a renderer, when called directly.
  if (mh_boxCollider2d) mh_boxCollider2d->size = _size;
}

engine::SpritePtr YImageOR::CreateSprite(engine::Vector2 pivot, engine::SpriteBorder border, float pixelsPerUnit) {
  if (!mr_textureOR || !mr_textureOR->texture()) {
    engine::Log::Error("YImageOR", "CreateSprite", "no source picture");
    // Drops the earlier sprite, so _getSprite does not return a stale one.
    mr_spriteOR = nullptr;
    return nullptr;
  }
  const engine::TexturePtr& texture = mr_textureOR->texture();
  // A 1024 x 512 picture gets 512 pixels per unit and so measures 2 x 1 units.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : static_cast<float>(texture->height());
  mr_spriteOR = engine::Sprite::Create(texture, pivot, ppu, border);
  return mr_spriteOR;
}

}  // namespace service

namespace engine {

void FieldCodec<service::YImageWithBox>::Apply(service::YImageWithBox& field, const Parsed& p,
                                               const InstanceContext& ic) {
  FieldCodec<SpriteRenderer*>::Apply(field.m_spRen, p, ic);
  // The collider is looked up on the object the reference names; a null reference clears it.
  GameObject* go = p.isNull ? nullptr : ic.Resolve(p.path);
  field.mh_boxCollider2d = go ? go->GetComponent<BoxCollider2D>() : nullptr;
}

}  // namespace engine
