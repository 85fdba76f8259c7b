/*
 * Turns UTF-8 text into positioned lines of shaped pieces, and those into a bitmap or
 * per-character advances. Build decodes the text and splits it into paragraphs; for each,
 * ParagraphBuilder gives the characters a direction level, a script and a font, breaks lines and
 * cuts them into measured pieces, which are then put in visual order. Draw and Advances work from
 * the finished Layout and set up the fonts again, so they need the settings it was built with. The
 * fonts in a Layout are borrowed from the FontLibrary, which must outlive it. Lines and pieces
 * hold code point indices, while the metrics hold entries of decoded.offsets.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

// Covers accepts these characters in any font that opens, so a stray joiner does not push a run to
// another face.
bool IsIgnorable(char32_t cp) {
  // Joiners, marks of direction, variation selectors and the byte order mark have no ink of their own.
  return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0x00AD;
}

bool IsSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x00A0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A);
}

bool IsMark(char32_t cp) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool IsRealScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// Scripts written without spaces between words: a line may break between any two of their characters.
bool BreaksAnywhere(hb_script_t script, char32_t cp) {
  return script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
         script == HB_SCRIPT_BOPOMOFO || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Punctuation that must not start a line, and that must not end one.
bool NoBreakBefore(char32_t cp) {
  static const std::u32string kClosing = U"、。，．・：；！？）」』》〉】〕ー～ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?:;)]}";
  return kClosing.find(cp) != std::u32string::npos;
}
bool NoBreakAfter(char32_t cp) {
  static const std::u32string kOpening = U"（「『《〈【〔([{";
  return kOpening.find(cp) != std::u32string::npos;
}

std::string ScriptTag(hb_script_t script) {
  // hb_tag_to_string writes four characters and no terminator; the zeroed fifth byte ends the
  // string. Text without a script of its own, such as digits alone, is shaped as Latin.
  char tag[5] = {};
  hb_tag_to_string(hb_script_to_iso15924_tag(IsRealScript(script) ? script : HB_SCRIPT_LATIN), tag);
  return tag;
}

CjkFace CjkFaceFor(const std::string& language, const std::vector<char32_t>& text) {
  // True when the language tag begins with the prefix, so "ja" and "ja-JP" both match.
  auto starts = [&](const char* prefix) { return language.rfind(prefix, 0) == 0; };
  if (starts("ja")) return kCjkJapanese;
  if (starts("ko")) return kCjkKorean;
  if (starts("zh")) {
    const bool traditional = language.find("Hant") != std::string::npos || language.find("TW") != std::string::npos ||
                             language.find("HK") != std::string::npos || language.find("MO") != std::string::npos;
    return traditional ? kCjkTraditional : kCjkSimplified;
  }
  // Without a Chinese, Japanese or Korean language tag the text itself decides: kana wins over
  // hangul, and Han characters alone give the simplified face.
  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  bool kana = false, hangul = false;
  for (char32_t cp : text) {
    const hb_script_t script = hb_unicode_script(funcs, cp);
    kana |= script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA;
    hangul |= script == HB_SCRIPT_HANGUL;
  }
  return kana ? kCjkJapanese : hangul ? kCjkKorean : kCjkSimplified;
}

// Applies what one piece needs to its font before it is measured or drawn.
void PrepareFont(const ResolvedFont& font, const LayoutPiece& piece, unsigned style) {
  // Pieces share font objects, so style, direction and script are set afresh each time; settings
  // left by the previous piece would shape this one wrongly.
  int ttfStyle = TTF_STYLE_NORMAL;
  if (font.synthesised & kStyleBold) ttfStyle |= TTF_STYLE_BOLD;
  if (font.synthesised & kStyleItalic) ttfStyle |= TTF_STYLE_ITALIC;
  if (style & kStyleUnderline) ttfStyle |= TTF_STYLE_UNDERLINE;
  TTF_SetFontStyle(font.font, ttfStyle);
  // Odd embedding levels run right to left, even ones left to right.
  TTF_SetFontDirection(font.font, (piece.level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font.font, ScriptTag(static_cast<hb_script_t>(piece.script)).c_str());
}

int MeasureUtf8(const ResolvedFont& font, const LayoutPiece& piece, unsigned style, const std::string& utf8) {
  // A missing font, empty text or a failed measurement counts as width 0, so layout goes on
  // without the piece.
  if (!font.font || utf8.empty()) return 0;
  PrepareFont(font, piece, style);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font.font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The chain's fonts, each opened only when a character first asks for it: Latin text never opens the CJK face.
class LazyChain {
 public:
  LazyChain(Layout& layout, FontLibrary& library, std::vector<ChainFace> chain, unsigned style, int size)
      : layout_(layout), library_(library), chain_(std::move(chain)), tried_(chain_.size(), false), style_(style),
        size_(size) {
    // One slot per face of the chain, so a piece's font index is valid in both lists. The list is
    // sized once here, which keeps the references handed out by operator[] valid while faces are
    // resolved.
    layout_.fonts.assign(chain_.size(), ResolvedFont{});
  }
  const ResolvedFont& operator[](int f) {
    // A null font can also mean that opening failed, so a separate flag records the attempt and a
    // broken face is resolved only once per layout.
    if (!tried_[f]) {
      tried_[f] = true;
      layout_.fonts[f] = library_.Resolve(chain_[f], style_, size_);
    }
    return layout_.fonts[f];
  }
  int size() const { return static_cast<int>(chain_.size()); }
  // The first face that opens, or 0 when none does.
  int Primary() {
    for (int f = 0; f < size(); ++f) {
      if ((*this)[f].font) return f;
    }
    return 0;
  }

 private:
  Layout& layout_;
  FontLibrary& library_;
  // Must stay declared before tried_: members are initialised in this order, and tried_ takes its
  // size from the filled chain_.
  std::vector<ChainFace> chain_;
  std::vector<bool> tried_;
  unsigned style_;
  int size_;
};

// The per-paragraph facts every character carries.
struct CharInfo {
  // The bidirectional embedding level; odd means right to left.
  int level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  // Index into the chain and into Layout::fonts.
  int font = 0;
};

// Works on the code points [begin, end) of one paragraph, without its line ending. Positions
// passed in and out are indices into the whole text; only info_ counts from the paragraph's start,
// and At converts. Itemise must run before Lines or Pieces, which read the levels, scripts and
// fonts it stores. The code points are held by reference and must not change meanwhile.
class ParagraphBuilder {
 public:
  ParagraphBuilder(Layout& layout, LazyChain& fonts, const TextSettings& settings, std::size_t begin, std::size_t end)
      : fonts_(fonts), settings_(settings), cps_(layout.decoded.codepoints), begin_(begin), end_(end),
        info_(end - begin) {}

  bool rightToLeft = false;

  void Itemise() {
    // Fonts are chosen per script run, so ResolveFonts has to come after ResolveScripts.
    ResolveLevels();
    ResolveScripts();
    ResolveFonts();
  }

  // Counts each occurrence; missingChars may hold repeats too, which Build filters out when it
  // logs.
  int missing = 0;
  std::vector<char32_t> missingChars;

  // The line's pieces in logical order over [a, b), each measured.
  std::vector<LayoutPiece> Pieces(std::size_t a, std::size_t b) const {
    // A piece is shaped in one call with one font, script and direction, so it ends where any of
    // these changes. In a left-to-right paragraph, "abc " followed by a Hebrew word gives two
    // pieces, the space staying with the Latin. An empty range gives none.
    std::vector<LayoutPiece> pieces;
    for (std::size_t i = a; i < b;) {
      const CharInfo& first = At(i);
      std::size_t j = i + 1;
      while (j < b && At(j).level == first.level && At(j).script == first.script && At(j).font == first.font) ++j;
      LayoutPiece piece;
      piece.begin = i, piece.end = j;
      piece.font = first.font;
      piece.script = first.script;
      piece.level = first.level;
      for (std::size_t k = i; k < j; ++k) AppendUtf8(piece.utf8, cps_[k]);
      piece.width = MeasureUtf8(fonts_[piece.font], piece, settings_.style, piece.utf8);
      pieces.push_back(std::move(piece));
      i = j;
    }
    return pieces;
  }

  int Width(std::size_t a, std::size_t b) const {
    // The range is shaped again as pieces, because kerning and ligatures make its width differ
    // from a sum of single characters.
    int width = 0;
    for (const auto& piece : Pieces(a, b)) width += piece.width;
    return width;
  }

  // Line ranges of the paragraph: greedy, breaking after spaces or between characters of scripts without spaces.
  std::vector<std::pair<std::size_t, std::size_t>> Lines(int wrapWidth) const {
    // An empty paragraph still returns one empty range, so a blank line takes up its place in the
    // layout.
    if (wrapWidth <= 0 || begin_ == end_) return {{begin_, end_}};
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = begin_;
    while (start < end_) {
      // Zero can stand for "none" here and in firstCandidate, since k starts at start + 1.
      std::size_t best = 0;
      std::size_t firstCandidate = 0;
      for (std::size_t k = start + 1; k <= end_; ++k) {
        // A break after leading spaces only would leave an empty line.
        if (!CanBreakBefore(k) || TrimEnd(start, k) == start) continue;
        if (!firstCandidate) firstCandidate = k;
        // Trailing spaces are not measured, so they may hang over the edge. With words 30 wide,
        // spaces 10 and a wrap width of 100, "aaa bbb ccc" measures 30 at k = 4, 70 at k = 8 and
        // 110 at k = 11; best stays 8, and the first line is [0, 7).
        if (Width(start, TrimEnd(start, k)) > wrapWidth) break;
        best = k;
      }
      // Nothing fitted, so the first word is split. Only spaces can leave firstCandidate unset,
      // and then the limit is the paragraph's end.
      if (!best) best = SplitWord(start, firstCandidate ? firstCandidate : end_, wrapWidth);
      lines.emplace_back(start, TrimEnd(start, best));
      // The next line starts after the trimmed spaces, which therefore belong to no line and no
      // piece.
      start = best;
    }
    return lines;
  }

 private:
  const CharInfo& At(std::size_t i) const { return info_[i - begin_]; }
  CharInfo& At(std::size_t i) { return info_[i - begin_]; }

  bool CanBreakBefore(std::size_t k) const {
    // Past the last character there is nothing to look at, and the end of the paragraph is always
    // a valid end of line.
    if (k == end_) return true;
    const char32_t prev = cps_[k - 1], next = cps_[k];
    // Refusing a break before a space moves it behind the whole row of spaces. Marks, ignorable
    // characters and whatever follows a zero-width joiner stay with the character before them.
    if (IsSpace(next) || IsMark(next) || IsIgnorable(next) || prev == 0x200D) return false;
    if (NoBreakBefore(next)) return false;  // also after a space: French puts one before "!" and "?"
    if (IsSpace(prev)) return true;
    if (NoBreakAfter(prev)) return false;
    // One side is enough: a line may break between a Latin letter and a Han character, in either
    // order.
    return BreaksAnywhere(At(k - 1).script, prev) || BreaksAnywhere(At(k).script, next);
  }

  std::size_t TrimEnd(std::size_t start, std::size_t k) const {
    while (k > start && IsSpace(cps_[k - 1])) --k;
    return k;
  }

  // A word wider than the line: as many whole characters (with their marks) as fit, at least one.
  std::size_t SplitWord(std::size_t start, std::size_t limit, int wrapWidth) const {
    std::size_t best = 0;
    for (std::size_t m = start + 1; m <= limit; ++m) {
      // Skips positions inside a character and its marks or a joined sequence. The limit itself is
      // always accepted, so a result is found whenever limit lies after start.
      if (m < limit && (IsMark(cps_[m]) || IsIgnorable(cps_[m]) || cps_[m - 1] == 0x200D)) continue;
      // The first whole character is taken without measuring, even if it is wider than the line;
      // otherwise Lines would never advance.
      if (best && Width(start, m) > wrapWidth) break;
      best = m;
    }
    return best ? best : limit;
  }

  void ResolveLevels() {
    const int n = static_cast<int>(end_ - begin_);
    FriBidiParType base = settings_.direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                          : settings_.direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                              : FRIBIDI_PAR_ON;
    // FriBidi is not called for an empty paragraph, which counts as right to left only when the
    // settings ask for it.
    if (n == 0) {
      rightToLeft = base == FRIBIDI_PAR_RTL;
      return;
    }
    std::vector<FriBidiChar> chars(cps_.begin() + begin_, cps_.begin() + end_);
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    // The order matters: bracket types are derived from the character types, and the levels from
    // both.
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // With FRIBIDI_PAR_ON the first strongly directional character decides, and the call writes
    // the resolved direction back into base.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) {
      Log::Error("TextLayouter", "Build", "FriBidi could not order a paragraph; it is drawn left to right");
      base = FRIBIDI_PAR_LTR;
      std::fill(levels.begin(), levels.end(), 0);
    }
    rightToLeft = FRIBIDI_IS_RTL(base);
    for (int i = 0; i < n; ++i) info_[i].level = levels[i];
  }

  // Characters shared by scripts (spaces, digits, punctuation) and combining marks join the run around them.
  void ResolveScripts() {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = begin_; i < end_; ++i) {
      hb_script_t script = hb_unicode_script(funcs, cps_[i]);
      // In "(abc 12" the space and digits take Latin from the letters before them, while the
      // bracket stays common until the backward pass below gives it Latin.
      if (IsRealScript(script)) last = script;
      At(i).script = IsRealScript(script) ? script : last;
    }
    // Leading shared characters take the first real script after them.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = end_; i-- > begin_;) {
      if (IsRealScript(At(i).script)) next = At(i).script;
      else At(i).script = next;
    }
  }

  bool Covers(int font, char32_t cp) const {
    // Looking up the font opens it if needed, so callers should ask in chain order and stop at the
    // first match.
    TTF_Font* f = fonts_[font].font;
    return f && (IsIgnorable(cp) || TTF_GlyphIsProvided32(f, cp));
  }

  // A script run goes to the first font that has all its characters; failing that, character by character.
  void ResolveFonts() {
    const int fontCount = fonts_.size();
    for (std::size_t i = begin_; i < end_;) {
      std::size_t j = i + 1;
      while (j < end_ && At(j).script == At(i).script) ++j;
      int whole = -1;
      // Stops at the first face that covers the whole run, which leaves later faces unopened.
      for (int f = 0; f < fontCount && whole < 0; ++f) {
        bool all = true;
        for (std::size_t k = i; k < j && all; ++k) all = Covers(f, cps_[k]);
        if (all) whole = f;
      }
      for (std::size_t k = i; k < j; ++k) {
        if (whole >= 0) {
          At(k).font = whole;
          continue;
        }
        // Staying with the previous character's font where it can keeps pieces long. If font 0 has
        // "a" and "b" and only font 6 has the star, "a★b" gets fonts 0, 6 and 0.
        const int previous = k > i ? At(k - 1).font : -1;
        int chosen = previous >= 0 && Covers(previous, cps_[k]) ? previous : -1;
        for (int f = 0; f < fontCount && chosen < 0; ++f) {
          if (Covers(f, cps_[k])) chosen = f;
        }
        // The character still needs a valid font index, so it goes to the primary face even though
        // that has no glyph for it.
        if (chosen < 0) {
          ++missing;
          missingChars.push_back(cps_[k]);
          chosen = fonts_.Primary();
        }
        At(k).font = chosen;
      }
      i = j;
    }
  }

  LazyChain& fonts_;
  const TextSettings& settings_;
  const std::vector<char32_t>& cps_;
  std::size_t begin_, end_;
  std::vector<CharInfo> info_;
};

// Visual order of a line's pieces: reverse every maximal sequence at or above each level, highest level first.
void ReorderPieces(std::vector<LayoutPiece>& pieces) {
  // lowestOdd keeps its large start value when no piece runs right to left, and the loop below
  // then does nothing.
  int highest = 0, lowestOdd = 1000;
  for (const auto& piece : pieces) {
    highest = std::max(highest, piece.level);
    if (piece.level & 1) lowestOdd = std::min(lowestOdd, piece.level);
  }
  // Pieces A, B, C, D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 reverses B, C, D,
  // giving A, D, C, B. Characters inside a piece are not touched; the direction set in PrepareFont
  // orders those.
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j].level >= level) ++j;
      std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

std::string Hex(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

struct VerticalMetrics {
  int ascent = 0, descent = 0;
};

VerticalMetrics MetricsOf(const ResolvedFont& font, int size) {
  if (!font.font) return {size, std::max(1, size / 4)};
  // SDL_ttf reports the descent as a negative number; here it is a positive distance below the
  // baseline.
  return {TTF_FontAscent(font.font), -TTF_FontDescent(font.font)};
}

}  // namespace

Layout TextLayouter::Build(std::string_view text, const TextSettings& settings, bool wrap) {
  Layout layout;
  layout.decoded = DecodeUtf8(text);
  const auto& cps = layout.decoded.codepoints;
  TextMetrics& metrics = layout.metrics;
  metrics.invalidBytes = layout.decoded.invalidSequences;
  if (layout.decoded.invalidSequences) {
    Log::Error("TextLayouter", "Build",
               "invalid UTF-8 at byte " + std::to_string(layout.decoded.firstInvalidOffset) + " of a " +
                   std::to_string(text.size()) + "-byte text (" + std::to_string(layout.decoded.invalidSequences) +
                   " bad sequences, drawn as U+FFFD)");
  }
  // Tabs draw as spaces; other control characters have no glyph and are shaped as zero-width spaces.
  auto& codepoints = layout.decoded.codepoints;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    char32_t& cp = codepoints[i];
    // A carriage return is kept only directly before a line feed, where the paragraph loop drops
    // it. Replacing characters one for one keeps decoded.offsets in step with the code points.
    const bool lineEnd = cp == '\n' || (cp == '\r' && i + 1 < codepoints.size() && codepoints[i + 1] == '\n');
    if (cp == '\t') cp = ' ';
    else if (!lineEnd && (cp < 0x20 || cp == 0x7F)) cp = 0x200B;
  }
  const int size = std::max(1, settings.size);
  LazyChain fonts(layout, library_, FontLibrary::Chain(settings.family, CjkFaceFor(settings.language, cps)),
                  settings.style, size);
  // Opens a face even for empty text, because every line starts from its metrics.
  const int primary = fonts.Primary();
  if (!fonts[primary].font) {
    Log::Error("TextLayouter", "Build", "no font of the chain opens in \"" + library_.folder() + "\"; text is not drawn");
  }
  const VerticalMetrics primaryMetrics = MetricsOf(layout.fonts[primary], size);
  const int lineSkip = layout.fonts[primary].font ? TTF_FontLineSkip(layout.fonts[primary].font) : size * 6 / 5;

  bool firstParagraph = true;
  // The loop also runs at p equal to the size, so empty text gives one empty line and "a\n" gives
  // two lines.
  for (std::size_t p = 0; p <= cps.size();) {
    std::size_t q = p;
    while (q < cps.size() && cps[q] != '\n') ++q;
    std::size_t end = q;
    if (end > p && cps[end - 1] == '\r') --end;
    ParagraphBuilder paragraph(layout, fonts, settings, p, end);
    paragraph.Itemise();
    metrics.missingGlyphs += paragraph.missing;
    for (char32_t cp : paragraph.missingChars) {
      if (reportedMissing_.insert(cp).second) {
        Log::Warning("TextLayouter: no font of the chain has " + Hex(cp) + "; it is drawn as the missing-glyph box");
      }
    }
    // The direction reported for the whole text is that of its first paragraph.
    if (firstParagraph) metrics.rightToLeft = paragraph.rightToLeft;
    firstParagraph = false;
    for (const auto& [a, b] : paragraph.Lines(wrap ? settings.wrapWidth : 0)) {
      LayoutLine line;
      line.begin = a, line.end = b;
      line.pieces = paragraph.Pieces(a, b);
      // Has to precede the x positions below, which are handed out from left to right in visual
      // order.
      ReorderPieces(line.pieces);
      line.ascent = primaryMetrics.ascent, line.descent = primaryMetrics.descent;
      for (auto& piece : line.pieces) {
        piece.x = line.width;
        line.width += piece.width;
        const VerticalMetrics m = MetricsOf(layout.fonts[piece.font], size);
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
      }
      layout.lines.push_back(std::move(line));
    }
    p = q + 1;
  }

  int baseline = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    LayoutLine& line = layout.lines[i];
    if (i == 0) {
      // The first baseline lies one ascent below the top. With an ascent of 20, a line skip of 24
      // and a spacing of 1.5, the next is 20 + 36 = 56.
      baseline = line.ascent;
    } else {
      // The family's own line distance for every line, whatever script it holds: script faces with tall
      // metrics (Arabic, Thai) would otherwise open uneven gaps between lines.
      baseline += static_cast<int>(std::lround(lineSkip * settings.lineSpacing));
    }
    line.baseline = baseline;
    metrics.width = std::max(metrics.width, line.width);
  }
  // Measured to the last line's descent; a negative line spacing could carry the baseline above
  // the top, hence the lower bound of 0.
  metrics.height = layout.lines.empty() ? 0 : std::max(0, baseline + layout.lines.back().descent);
  metrics.baseline = layout.lines.empty() ? 0 : layout.lines.front().baseline;
  const auto& offsets = layout.decoded.offsets;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    LayoutLine& line = layout.lines[i];
    // Alignment is relative to the widest line, not to the wrap width, so it waits until all
    // widths are known. A line of 60 in a text of 100 starts at 20 when centred and at 40 when
    // aligned right.
    line.x = settings.align == TextAlign::Left     ? 0
             : settings.align == TextAlign::Center ? (metrics.width - line.width) / 2
                                                   : metrics.width - line.width;
    // line.end can equal the number of code points, so offsets needs one entry beyond the last
    // character.
    metrics.lines.push_back({line.x, line.width, line.baseline, line.ascent, line.descent, offsets[line.begin],
                             offsets[line.end]});
    for (const auto& piece : line.pieces) {
      metrics.runs.push_back({static_cast<int>(i), line.x + piece.x, piece.width, offsets[piece.begin],
                              offsets[piece.end], (piece.level & 1) != 0,
                              ScriptTag(static_cast<hb_script_t>(piece.script)),
                              layout.fonts[piece.font].file ? layout.fonts[piece.font].file : ""});
    }
  }
  return layout;
}

namespace {

// 64 million pixels: a 256 MB bitmap, far beyond any label.
constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

bool RowHasInk(const SDL_Surface* surface, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  for (int x = 0; x < surface->w; ++x) {
    // Expects 32-bit pixels with alpha in the top byte, which Draw ensures by converting to
    // ARGB8888 first.
    if (reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) return true;
  }
  return false;
}

// SDL_ttf puts the baseline at the font's ascent from the surface top, lower by the height of any glyph part
// that rises above the ascent (stacked marks). The surface grows by that amount at the top or at the bottom.
int BaselineShift(const SDL_Surface* surface, TTF_Font* font) {
  const int extra = surface->h - TTF_FontHeight(font);
  if (extra <= 0) return 0;
  // Ink in the first row but none in the last shows that the surface grew at the top. A font
  // height of 30 and a surface of 34 then give a shift of 4; any other pattern gives 0.
  const bool top = RowHasInk(surface, 0), bottom = RowHasInk(surface, surface->h - 1);
  return top && !bottom ? extra : 0;
}

}  // namespace

TextBitmap TextLayouter::Draw(const Layout& layout, const TextSettings& settings) {
  TextBitmap bitmap;
  bitmap.metrics = layout.metrics;
  bitmap.format = settings.format;
  const int width = layout.metrics.width, height = layout.metrics.height;
  bitmap.width = width, bitmap.height = height;
  const int bytesPerPixel = settings.format == PixelFormat::Rgba32 ? 4 : 1;
  bitmap.pitch = width * bytesPerPixel;
  // Checked before the casts below, where a negative size would turn into a huge one.
  if (width <= 0 || height <= 0) return bitmap;
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels) {
    Log::Error("TextLayouter", "Draw", "a text of " + std::to_string(width) + "x" + std::to_string(height) +
                                           " pixels is too large to draw; it is left empty");
    bitmap.width = bitmap.height = bitmap.pitch = 0;
    return bitmap;
  }
  // All pieces are gathered in one coverage plane of the bitmap's size, and the colour is applied
  // once at the end.
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
  const auto& cps = layout.decoded.codepoints;
  for (const auto& line : layout.lines) {
    for (const auto& piece : line.pieces) {
      const ResolvedFont& font = layout.fonts[piece.font];
      // Blank pieces leave no ink and are skipped, unless an underline has to run through them.
      const bool blank = std::all_of(cps.begin() + static_cast<std::ptrdiff_t>(piece.begin),
                                     cps.begin() + static_cast<std::ptrdiff_t>(piece.end),
                                     [](char32_t cp) { return IsSpace(cp) || IsIgnorable(cp); });
      if (!font.font || (blank && !(settings.style & kStyleUnderline))) continue;
      PrepareFont(font, piece, settings.style);
      // Drawn in opaque white, so that the alpha of each pixel is its coverage.
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font.font, piece.utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (!surface) {
        Log::Error("TextLayouter", "Draw", std::string("SDL_ttf could not draw a run: ") + TTF_GetError());
        continue;
      }
      if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        // The unconverted surface is already freed here, so a failed conversion only drops this
        // piece.
        if (!surface) continue;
      }
      SDL_LockSurface(surface);
      const int left = line.x + piece.x;
      // Puts the font's baseline on the line's: baseline 40, ascent 24 and a shift of 4 give a top
      // of 12.
      const int top = line.baseline - TTF_FontAscent(font.font) - BaselineShift(surface, font.font);
      for (int y = 0; y < surface->h; ++y) {
        const int ty = top + y;
        // Glyphs may reach beyond their measured box, so rows and columns outside the bitmap are
        // cut off.
        if (ty < 0 || ty >= height) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                  y * surface->pitch);
        std::uint8_t* out = coverage.data() + static_cast<std::size_t>(ty) * width;
        for (int x = 0; x < surface->w; ++x) {
          const int tx = left + x;
          if (tx < 0 || tx >= width) continue;
          // The blend below stays within a byte: 128 over 128 gives 256 - 64 = 192, and 255 over
          // 255 gives 510 - 255 = 255.
          const unsigned a = row[x] >> 24;
          if (!a) continue;
          // Coverage "over" coverage, so glyphs of neighbouring runs that touch do not darken or clip.
          out[tx] = static_cast<std::uint8_t>(a + out[tx] - (a * out[tx] + 127) / 255);
        }
      }
      SDL_UnlockSurface(surface);
      SDL_FreeSurface(surface);
    }
  }
  // Alpha8 returns the bare coverage; neither the colour nor its alpha is applied.
  if (settings.format == PixelFormat::Alpha8) {
    bitmap.pixels = std::move(coverage);
    return bitmap;
  }
  bitmap.pixels.resize(coverage.size() * 4);
  const Color32 c = settings.color;
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    std::uint8_t* px = bitmap.pixels.data() + i * 4;
    // The colour is not multiplied by alpha and is written even where coverage is 0. Coverage 128
    // with a colour alpha of 128 gives an alpha of 64.
    px[0] = c.r, px[1] = c.g, px[2] = c.b;
    px[3] = static_cast<std::uint8_t>((coverage[i] * c.a + 127) / 255);
  }
  return bitmap;
}

std::vector<CharacterAdvance> TextLayouter::Advances(const Layout& layout, const TextSettings& settings) {
  const auto& cps = layout.decoded.codepoints;
  const auto& offsets = layout.decoded.offsets;
  std::vector<CharacterAdvance> out(cps.size());
  // Characters outside every piece, such as line ends and spaces trimmed at a wrap, keep these
  // values: advance 0 and covered.
  for (std::size_t i = 0; i < cps.size(); ++i) out[i] = {cps[i], offsets[i], 0, true};
  for (const auto& line : layout.lines) {
    for (const auto& piece : line.pieces) {
      // Each character gets what it adds to its piece's shaped width, so the advances add up exactly.
      const ResolvedFont& font = layout.fonts[piece.font];
      std::string prefix;
      int before = 0;
      for (std::size_t k = piece.begin; k < piece.end; ++k) {
        AppendUtf8(prefix, cps[k]);
        // The last character uses the stored piece width, which makes the sum exact. If "f"
        // measures 6 and a piece "fi" 10, the advances are 6 and 4; one can be negative where a
        // character narrows the shape before it.
        const int now = k + 1 == piece.end ? piece.width : MeasureUtf8(font, piece, settings.style, prefix);
        out[k].advance = now - before;
        out[k].covered = font.font && (IsIgnorable(cps[k]) || TTF_GlyphIsProvided32(font.font, cps[k]));
        before = now;
      }
    }
  }
  return out;
}

}  // namespace engine::text
