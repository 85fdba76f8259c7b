#include "car/NCar_Texture.h"

#include <string_view>

#include "car/NCar_General.h"
#include "car/NTextureManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "view/UsefulFeatures.h"

namespace car {

namespace {

// "…/car_1/body_back.bytes" -> "body_back": the file name without its folder and picture extension.
std::string FileStem(std::string_view name) {
  if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  for (std::string_view ext : {".bytes", ".png", ".jpg", ".jpeg"}) {
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
      name.remove_suffix(ext.size());
      break;
    }
  }
  return std::string(name);
}

}  // namespace

void NCar_Texture::UpdateFolder(int carId) {
  if (isFolderUpdate_) return;
  isFolderUpdate_ = true;
  const std::string number = std::to_string(carId + 1);
  const std::string_view placeholder = kCarIdPlaceholder;
  for (size_t at = TextureFolder.find(placeholder); at != std::string::npos;
       at = TextureFolder.find(placeholder, at + number.size()))
    TextureFolder.replace(at, placeholder.size(), number);
}

engine::Transform* NCar_Texture::TextureTransform() {
  if (!textureTransform) textureTransform = transform();
  return textureTransform;
}

engine::SpriteRenderer* NCar_Texture::TextureSR() {
  if (!textureSR) textureSR = GetComponent<engine::SpriteRenderer>();
  return textureSR;
}

const std::string& NCar_Texture::TextureName() {
  if (!textureName) {
    engine::SpriteRenderer* sr = TextureSR();
    textureName = sr && sr->sprite && sr->sprite->texture() ? FileStem(sr->sprite->texture()->name()) : std::string();
  }
  return *textureName;
}

const std::string& NCar_Texture::TexturePath() {
  if (!texturePath) texturePath = shell::UsefulFeatures::GetPath(TextureFolder, TextureName(), ".bytes");
  return *texturePath;
}

const std::string& NCar_Texture::TexturePluginPath() {
  if (!texturePluginPath) {
    std::string path = TextureFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    texturePluginPath = path + TextureName() + ".bytes";
  }
  return *texturePluginPath;
}

void NCar_Texture::Init(NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  if (carGeneral) UpdateFolder(carGeneral->carId);
  engine::SpriteRenderer* sr = TextureSR();
  if (IsCanvas || !sr || !NTextureManager::instance) return;
  // The template sprite's pivot, before the cached one replaces it.
  const engine::SpritePtr old = sr->sprite;
  NTextureInfo* entry = TextureName().empty() ? nullptr : NTextureManager::instance->GetCacheTexture(TexturePath());
  if (!entry) return;
  engine::SpritePtr cached = entry->TextureSprite();
  // A picture that failed to load has no sprite: the layer keeps the template's.
  if (!cached || cached == old) return;
  sr->sprite = cached;
  if (!old) return;
  // Keep the picture in place: the pivot moves from the template's to the bottom centre, so the layer moves by
  // the difference (half the height down for a centred template sprite, nothing for a bottom-centred one).
  const engine::Vector2 from = old->pivot() * (1.0f / old->pixelsPerUnit());
  const engine::Vector2 to = cached->pivot() * (1.0f / cached->pixelsPerUnit());
  engine::Transform* t = TextureTransform();
  const engine::Vector3 scale = t->localScale();
  const engine::Vector3 shift{(to.x - from.x) * scale.x, (to.y - from.y) * scale.y, 0};
  if (shift.x != 0 || shift.y != 0) t->SetLocalPosition(t->localPosition() + t->localRotation() * shift);
}

}  // namespace car
