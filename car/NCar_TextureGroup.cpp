#include "car/NCar_TextureGroup.h"

#include <algorithm>

#include "car/NCar_Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

void NCar_TextureGroup::InitDraw() {
  if (!textureDirty) return;
  NCar_Texture* source = Source();
  if (!source) return;
  engine::SpriteRenderer* from = source->TextureSR();
  engine::SpriteRenderer* dirt = textureDirty->TextureSR();
  if (!dirt) {
    engine::Log::Error("NCar_TextureGroup", "InitDraw", "'" + gameObject()->name() + "': its dirt layer has no renderer");
    return;
  }
  if (!from || !from->sprite) {
    // The picture that is missing has been named by its loader; this only says what follows.
    engine::Log::Warning("NCar_TextureGroup:InitDraw:'" + gameObject()->name() + "' shows no picture; nothing is drawn on it");
    return;
  }
  const engine::Sprite& shape = *from->sprite;
  const int width = static_cast<int>(shape.rect().width), height = static_cast<int>(shape.rect().height);
  if (width <= 0 || height <= 0) return;
  dirtTexture_ = engine::Texture::Create(width, height, gameObject()->name() + "_dirt",
                                          engine::TextureAccess::Streaming);
  // The pivot as a share of the picture: the bottom centre of cached sprites, the template's own without a cache.
  const engine::Vector2 pivot{shape.pivot().x / shape.rect().width, shape.pivot().y / shape.rect().height};
  dirt->sprite = engine::Sprite::Create(dirtTexture_, pivot, shape.pixelsPerUnit());
  dirt->sprite->SetName(textureDirty->gameObject()->name());
  engine::Transform* t = textureDirty->TextureTransform();
  const engine::Vector3 at = source->TextureTransform()->position();
  t->SetPosition({at.x, at.y, t->position().z});
  textureDirty->gameObject()->SetActive(true);
}

void NCar_TextureGroup::SetAlphaColor(float a) {
  if (!textureDirty) return;
  if (engine::SpriteRenderer* sr = textureDirty->TextureSR()) sr->color.a = a * std::clamp(dirtOpacity, 0.0f, 1.0f);
}

}  // namespace car
