// Draws a text in the game's fonts (every script, right to left where needed), tinted by a colour.
// One pixel of the rendered text is characterSize / 10 world units, so a 40 px font at characterSize 0.1
// stands 0.4 units tall. The picture is rendered again only when the text or its settings change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/TextTypes.h"

namespace engine {

class TextMesh final : public Renderer {
 public:
  using Anchor = text::TextAnchor;
  using Alignment = text::TextAlign;
  using Family = text::FontFamily;

  std::string text;
  Family font = Family::Body;
  int fontSize = 48;             // pixels of the rendered picture
  float characterSize = 0.01f;   // world units per 10 pixels
  unsigned fontStyle = text::kStyleNormal;
  Color color = Color::white();
  Anchor anchor = Anchor::MiddleCenter;
  Alignment alignment = Alignment::Center;
  float lineSpacing = 1.0f;
  std::string language;          // picks regional forms of Chinese characters ("ja", "zh-Hant", ...)
  float wrapWidth = 0;           // world units; 0: no wrapping

  Bounds bounds() const override;
  void Submit(DrawList& list, const Matrix4x4& toScreen) const override;

  // Size of the text block in world units (before the object's scale).
  Vector2 localSize() const;
  // The advance of every character of the text (in rendered pixels), in string order.
  std::vector<text::CharacterAdvance> CharacterAdvances() const;
  // Advance in pixels of one character at this mesh's font, size and style; 0 when no font has it.
  int GetCharacterAdvance(char32_t c) const;

 private:
  text::TextSettings Settings() const;
  void Refresh() const;
  Rect LocalRect() const;

  mutable TexturePtr texture_;
  mutable text::TextMetrics metrics_;
  mutable std::string renderedText_;
  mutable text::TextSettings renderedSettings_;
  mutable bool rendered_ = false;
};

}  // namespace engine
