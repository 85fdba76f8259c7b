/*
 * Turns a string and its font settings into a texture and draws it as one quad placed by the
 * object's transform. Size, bounds and drawing go through LocalRect, which first calls Refresh to
 * bring the cached bitmap and metrics up to date. Bitmap pixels become world units by
 * characterSize * 0.1. The character advances skip this cache and ask the text system directly.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextSystem.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// One text system per world, with the staged fonts.
struct TextService final : WorldService {
  text::TextSystem system;
};
text::TextSystem& Texts() { return World::Get().Service<TextService>().system; }

// Leaves out colour and format, which Settings fills with the same values each time. A setting
// added there must be compared here too, or Refresh keeps the old picture.
bool SameSettings(const text::TextSettings& a, const text::TextSettings& b) {
  return a.family == b.family && a.size == b.size && a.style == b.style && a.language == b.language &&
         a.align == b.align && a.lineSpacing == b.lineSpacing && a.wrapWidth == b.wrapWidth &&
         a.direction == b.direction;
}

}  // namespace

text::TextSettings TextMesh::Settings() const {
  text::TextSettings s;
  s.family = font;
  s.size = fontSize;
  s.style = fontStyle;
  s.language = language;
  s.align = alignment;
  s.lineSpacing = lineSpacing;
  const float worldPerPixel = characterSize * 0.1f;
  // Whole pixels, rounded down: 100.25 world units at characterSize 5 (0.5 units a pixel) give
  // 200. The test on worldPerPixel avoids a division by zero.
  s.wrapWidth = wrapWidth > 0 && worldPerPixel > 0 ? static_cast<int>(wrapWidth / worldPerPixel) : 0;
  s.color = {255, 255, 255, 255};  // white: the colour is applied when drawing, so changing it costs nothing
  s.format = text::PixelFormat::Rgba32;
  return s;
}

void TextMesh::Refresh() const {
  const text::TextSettings s = Settings();
  if (rendered_ && renderedText_ == text && SameSettings(renderedSettings_, s)) return;
  rendered_ = true;
  renderedText_ = text;
  renderedSettings_ = s;
  texture_.reset();
  metrics_ = {};
  if (text.empty()) return;
  auto bitmap = Texts().Render(text, s);
  metrics_ = bitmap->metrics;
  if (bitmap->width > 0 && bitmap->height > 0)
    texture_ = Texture::FromPixels(bitmap->width, bitmap->height, bitmap->pixels.data(), bitmap->pitch, "text");
}

// With a bitmap 40 pixels high and the anchor 10 below its top, y is -30 * k and the top edge is
// 10 * k.
Rect TextMesh::LocalRect() const {
  Refresh();
  const float k = characterSize * 0.1f;
  const text::PixelPoint a = text::AnchorPoint(metrics_, anchor);
  const float w = static_cast<float>(metrics_.width) * k, h = static_cast<float>(metrics_.height) * k;
  // The anchor point sits at the object's origin; bitmap y runs down, world y up.
  return {-a.x * k, -(h - a.y * k), w, h};
}

Vector2 TextMesh::localSize() const {
  const Rect r = LocalRect();
  return {r.width, r.height};
}

Bounds TextMesh::bounds() const {
  return WorldBoundsOfRect(transform()->localToWorldMatrix(), LocalRect());
}

void TextMesh::Submit(DrawList& list, const Matrix4x4& toScreen) const {
  // Comes before the texture test because LocalRect is what renders the texture; empty text leaves
  // none.
  const Rect r = LocalRect();
  if (!texture_) return;
  const Matrix4x4 m = toScreen * transform()->localToWorldMatrix();
  const SDL_FPoint c[4] = {ProjectPoint(m, r.x, r.y), ProjectPoint(m, r.xMax(), r.y),
                           ProjectPoint(m, r.xMax(), r.yMax()), ProjectPoint(m, r.x, r.yMax())};
  // The corners start at the lower left, where the bitmap's last row belongs, so v runs from 1 to
  // 0.
  list.Quad(texture_.get(), c, 0, 1, 1, 0, color);
}

std::vector<text::CharacterAdvance> TextMesh::CharacterAdvances() const {
  return Texts().CharacterAdvances(text, Settings());
}

int TextMesh::GetCharacterAdvance(char32_t c) const {
  std::string utf8;
  text::AppendUtf8(utf8, c);
  const auto advances = Texts().CharacterAdvances(utf8, Settings());
  return advances.empty() || !advances[0].covered ? 0 : advances[0].advance;
}

}  // namespace engine
