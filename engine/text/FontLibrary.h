// The font files of the fallback chain and the opened fonts, one per (file, face index, size, synthesised style).
// Internal to the text module: it hands out SDL_ttf fonts.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/TextTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::text {

// One typeface of the chain: its files by style (regular, bold, italic, bold italic; empty when the face has
// none) and the face index inside the file (collections hold several).
struct ChainFace {
  std::array<const char*, 4> files{};
  long faceIndex = 0;
};

// Face indices inside NotoSansCJK-*.ttc.
enum CjkFace : long { kCjkJapanese = 0, kCjkKorean = 1, kCjkSimplified = 2, kCjkTraditional = 3 };

// A face resolved for a style: the font object to draw with and the style bits the rasteriser must synthesise.
struct ResolvedFont {
  TTF_Font* font = nullptr;
  const char* file = nullptr;
  unsigned synthesised = 0;
};

class FontLibrary {
 public:
  explicit FontLibrary(std::string folder);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The faces to try, best first: the family's own face, then the script faces, the CJK face given, the symbols.
  static std::vector<ChainFace> Chain(FontFamily family, CjkFace cjk);
  // Every file any chain can name; the build stages exactly these.
  static std::vector<std::string> AllFiles();

  // The face's font for the style at the size; font is null when its file cannot be opened (logged once).
  ResolvedFont Resolve(const ChainFace& face, unsigned style, int size);

  const std::string& folder() const { return folder_; }

 private:
  TTF_Font* Open(const char* file, long faceIndex, int size, unsigned synthesised);

  std::string folder_;
  std::map<std::tuple<std::string, long, int, unsigned>, TTF_Font*> open_;
  std::set<std::string> failed_;
};

}  // namespace engine::text
