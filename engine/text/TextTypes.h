// What a caller asks of the text system (settings) and what it gets back (metrics and a bitmap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::text {

// Body is the plain interface face (Noto Sans); Display is the rounded, child-friendly face for titles (Andika).
// Both fall back through the same chain of script fonts.
enum class FontFamily { Body, Display };

// Bit flags; a face that has no bold or italic file gets the style synthesised by the rasteriser.
enum FontStyle : unsigned {
  kStyleNormal = 0,
  kStyleBold = 1u << 0,
  kStyleItalic = 1u << 1,
  kStyleUnderline = 1u << 2,
};

enum class TextAlign { Left, Center, Right };
// Auto takes each paragraph's direction from its first strong character (left to right when it has none).
enum class TextDirection { Auto, LeftToRight, RightToLeft };
// Rgba32: 4 bytes a pixel in the order R, G, B, A with straight (not premultiplied) alpha; this is
// SDL_PIXELFORMAT_RGBA32. Alpha8: one coverage byte a pixel, for callers that tint at draw time.
enum class PixelFormat { Rgba32, Alpha8 };

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

struct TextSettings {
  FontFamily family = FontFamily::Body;
  int size = 32;                 // em size in pixels
  unsigned style = kStyleNormal;  // FontStyle flags
  // Language tag ("ja", "ko", "zh-Hans", "zh-Hant", "ar", ...): picks the regional forms of Han characters.
  // Empty: Han text uses the Japanese forms next to kana, Korean forms next to Hangul, simplified otherwise.
  std::string language;
  TextAlign align = TextAlign::Left;
  float lineSpacing = 1.0f;  // multiplies the distance between baselines
  int wrapWidth = 0;         // pixels; 0 keeps every paragraph on one line
  TextDirection direction = TextDirection::Auto;
  Color32 color;
  PixelFormat format = PixelFormat::Rgba32;
};

// Which point of the text block sits at the text object's position.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One shaped piece of a line: a single font, script and direction. x is from the bitmap's left edge.
struct TextRun {
  int line = 0;
  int x = 0;
  int width = 0;
  std::size_t begin = 0, end = 0;  // byte range in the source string
  bool rightToLeft = false;
  std::string script;  // ISO 15924 tag as given to the shaper, e.g. "Arab"
  std::string font;    // file name of the face that drew it
};

struct TextLine {
  int x = 0;             // left edge after alignment
  int width = 0;
  int baseline = 0;      // from the bitmap's top
  int ascent = 0, descent = 0;  // both positive, in pixels
  std::size_t begin = 0, end = 0;  // byte range in the source string (without the line break)
};

struct TextMetrics {
  int width = 0, height = 0;
  int baseline = 0;  // the first line's baseline from the top
  bool rightToLeft = false;  // the first paragraph's direction
  int missingGlyphs = 0;     // characters that no font of the chain covers
  int invalidBytes = 0;      // malformed UTF-8 sequences, each drawn as U+FFFD
  std::vector<TextLine> lines;
  std::vector<TextRun> runs;  // in visual order, line by line
};

struct PixelPoint {
  float x = 0, y = 0;
};

// The anchor's point in bitmap pixels (y down from the top): Upper is the top edge, Lower the bottom edge.
inline PixelPoint AnchorPoint(const TextMetrics& metrics, TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  const float column = static_cast<float>(index % 3) * 0.5f, row = static_cast<float>(index / 3) * 0.5f;
  return {column * static_cast<float>(metrics.width), row * static_cast<float>(metrics.height)};
}

struct TextBitmap {
  TextMetrics metrics;
  PixelFormat format = PixelFormat::Rgba32;
  int width = 0, height = 0;
  int pitch = 0;  // bytes a row
  std::vector<std::uint8_t> pixels;
};

// The advance of one character as it sits in the shaped line; the advances of a line's characters add up to
// its width. covered is false when no font of the chain has the character.
struct CharacterAdvance {
  char32_t codepoint = 0;
  std::size_t byteOffset = 0;
  int advance = 0;
  bool covered = true;
};

}  // namespace engine::text
