// Lays text out: paragraphs, bidi levels, script runs, a font per run, line breaks, positions; then draws it.
// Internal to the text module.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextTypes.h"
#include "engine/text/Utf8.h"

namespace engine::text {

// A piece of a line drawn with one font, script and direction. Indices are codepoint positions.
struct LayoutPiece {
  std::size_t begin = 0, end = 0;
  int font = 0;  // index into Layout::fonts
  std::uint32_t script = 0;  // hb_script_t
  int level = 0;             // bidi embedding level; odd is right to left
  int x = 0;                 // from the line's left edge
  int width = 0;
  std::string utf8;
};

struct LayoutLine {
  std::vector<LayoutPiece> pieces;  // visual order
  std::size_t begin = 0, end = 0;
  int x = 0, width = 0, baseline = 0, ascent = 0, descent = 0;
};

struct Layout {
  DecodedText decoded;
  std::vector<ResolvedFont> fonts;  // the chain resolved for the style, in chain order
  std::vector<LayoutLine> lines;
  TextMetrics metrics;
};

class TextLayouter {
 public:
  explicit TextLayouter(FontLibrary& library) : library_(library) {}

  // wrap=false ignores the settings' wrapping width.
  Layout Build(std::string_view text, const TextSettings& settings, bool wrap);
  TextBitmap Draw(const Layout& layout, const TextSettings& settings);
  // Per character, in source order; the advances of a line's characters add up to the line's width.
  std::vector<CharacterAdvance> Advances(const Layout& layout, const TextSettings& settings);

 private:
  FontLibrary& library_;
  std::set<char32_t> reportedMissing_;
};

}  // namespace engine::text
