/*
 * Builds sprites from textures and registers the loaders that turn a resource path into either.
 * Loading a sprite first loads the texture of the same path, then reads an optional JSON sidecar
 * for scale, pivot, border and fallback size, and joins them in Sprite::Create. Problems are
 * logged, and the load falls back to default settings, an empty picture of the declared size or,
 * failing that, null.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

// Returns null without a texture, so texture_ is set in any sprite made here, which the u and v
// getters rely on.
std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float ppu, SpriteBorder border) {
  if (!texture) return nullptr;
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  // The pivot arrives as a fraction and is kept in pixels: 0.5, 0.5 of a 400 x 200 rect becomes
  // 200, 100.
  s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
  // Zero or a negative scale falls back to the default, as bounds divides by it.
  s->ppu_ = ppu > 0 ? ppu : kDefaultPixelsPerUnit;
  s->border_ = border;
  s->name_ = s->texture_->name();
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Vector2 pivot, float ppu, SpriteBorder border) {
  if (!texture) return nullptr;
  // Measured before the texture is moved away in the next statement.
  const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), whole, pivot, ppu, border);
}

// The box is placed around the pivot as origin: 400 x 200 pixels at 400 per unit measure 1 x 0.5,
// centred on 0, 0 with a central pivot and on 0.5, 0.25 with a bottom-left one.
Bounds Sprite::bounds() const {
  const Vector3 size(rect_.width / ppu_, rect_.height / ppu_, 0);
  const Vector3 center((rect_.width * 0.5f - pivot_.x) / ppu_, (rect_.height * 0.5f - pivot_.y) / ppu_, 0);
  return Bounds(center, size);
}

namespace {

struct SpriteMeta {
  float ppu = Sprite::kDefaultPixelsPerUnit;
  Vector2 pivot{0.5f, 0.5f};
  SpriteBorder border;
  Vector2 size;  // pixels; 0 when the sidecar gives none
};

// A path without a sidecar gets the defaults silently. Keys are optional, but a wrong type, a
// short array or an empty file throws and ends in the catch below.
SpriteMeta ReadMeta(const std::string& path) {
  SpriteMeta meta;
  const std::string file = Resources::FindFile(path, {".sprite.json"});
  if (file.empty()) return meta;
  std::vector<unsigned char> bytes;
  Resources::ReadFile(file, bytes);
  try {
    const auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
    if (j.contains("ppu")) meta.ppu = j.at("ppu").get<float>();
    if (j.contains("pivot")) meta.pivot = {j.at("pivot").at(0).get<float>(), j.at("pivot").at(1).get<float>()};
    if (j.contains("border")) {
      const auto& b = j.at("border");
      meta.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
    }
    if (j.contains("size")) meta.size = {j.at("size").at(0).get<float>(), j.at("size").at(1).get<float>()};
    if (!(meta.ppu > 0)) throw std::runtime_error("ppu must be above 0");
    if (meta.size.x < 0 || meta.size.y < 0 || meta.size.x > 8192 || meta.size.y > 8192)
      throw std::runtime_error("size must lie within 0..8192 pixels");
  } catch (const std::exception& e) {
    Log::Error("Sprite: " + file + ": " + e.what() + "; using the defaults");
    // A fresh value, so nothing read before the error survives: a bad size also discards a good
    // pivot and border.
    return SpriteMeta{};
  }
  return meta;
}

}  // namespace

// The sprite loader calls the texture loader through Resources, so both are registered together.
void RegisterSpriteLoaders() {
  Resources::RegisterLoader<Texture>([](const std::string& path) -> std::shared_ptr<void> {
    const std::string file = Resources::FindFile(path, {".png", ".jpg", ".bytes"});
    if (file.empty()) {
      Log::Error("Resources: no picture for '" + path + "' in " + Resources::root());
      return nullptr;
    }
    // Drawn only: decoded when first drawn, its pixels let go once on the device (docs/memory.md).
    return Texture::FromFile(file);
  });
  Resources::RegisterLoader<Sprite>(
      [](const std::string& path) -> std::shared_ptr<void> {
        if (path == kWhiteSpritePath) {
          // A plain white square one unit a side, for solid shapes tinted by their renderer's colour. Readable:
          // 64 bytes that every world's renderer may ask for its own device copy of.
          const std::vector<uint8_t> white(4 * 4 * 4, 255);
          // 4 pixels at 4 per unit make one unit a side; 16 is the pitch, 4 pixels of 4 bytes.
          auto sprite = Sprite::Create(Texture::FromPixels(4, 4, white.data(), 16, "white", TextureAccess::Readable),
                                       {0.5f, 0.5f}, 4.0f, SpriteBorder{1, 1, 1, 1});
          sprite->SetName("White");
          return sprite;
        }
        auto texture = Resources::Load<Texture>(path);
        const SpriteMeta meta = ReadMeta(path);
        if (!texture) {
          // A picture that cannot be read keeps the size its sidecar declares, drawn empty, so what measures
          // or touches it (a button's hit area, a road piece's length) still works.
          const int w = static_cast<int>(meta.size.x), h = static_cast<int>(meta.size.y);
          // Without a declared size both are 0 and the load gives null; a size below 1 is cut to 0
          // by the cast and ends the same way.
          if (w <= 0 || h <= 0) return nullptr;
          texture = Texture::Create(w, h, path + " (stand-in)");
          if (!texture) return nullptr;
          Log::Warning("Sprite: '" + path + "' stands in as an empty " + std::to_string(w) + "x" + std::to_string(h) +
                       " picture, the size its sidecar gives");
        }
        auto sprite = Sprite::Create(texture, meta.pivot, meta.ppu, meta.border);
        // "Sprites/Menu/Arrow" becomes "Arrow". Without a slash find_last_of gives npos, and
        // adding 1 wraps to 0, which keeps the whole path.
        sprite->SetName(path.substr(path.find_last_of('/') + 1));
        return sprite;
      },
      [](const std::string& folder) { return Resources::ListFolder(folder, {".png"}); });
}

}  // namespace engine
