/*
 * Builds the ordered list of typefaces to try for a text and turns one of them, with a style and a
 * size, into an open SDL_ttf font. Resolve chooses the file and the style bits to imitate; Open
 * returns the matching font from open_, or opens it and keeps it there. The library owns the fonts
 * it hands out and closes them in its destructor, so a caller must neither close one nor use it
 * after the library is gone.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

constexpr unsigned kBoldItalic = kStyleBold | kStyleItalic;

ChainFace Face(const char* regular, const char* bold, const char* italic, const char* boldItalic, long index = 0) {
  ChainFace face;
  face.files = {regular, bold, italic, boldItalic};
  face.faceIndex = index;
  return face;
}

const ChainFace kAndika = Face("Andika-Regular.ttf", "Andika-Bold.ttf", "Andika-Italic.ttf", "Andika-BoldItalic.ttf");
const ChainFace kNotoSans =
    Face("NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf", "NotoSans-BoldItalic.ttf");
// The script faces, in the order they are tried after the family's face.
const ChainFace kScriptFaces[] = {
    Face("NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", nullptr, nullptr),
    Face("NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", nullptr, nullptr),
    Face("NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", nullptr, nullptr),
    Face("NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", nullptr, nullptr),
};
const ChainFace kCjk = Face("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", nullptr, nullptr);
const ChainFace kSymbolFaces[] = {
    Face("NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Bold.ttf", nullptr, nullptr),
    Face("NotoSansSymbols2-Regular.ttf", nullptr, nullptr, nullptr),
};

// Matches the order of ChainFace::files: bold adds 1 and italic adds 2, so bold italic lands in
// slot 3.
int StyleSlot(unsigned style) { return ((style & kStyleBold) ? 1 : 0) + ((style & kStyleItalic) ? 2 : 0); }

}  // namespace

FontLibrary::FontLibrary(std::string folder) : folder_(std::move(folder)) {
  if (TTF_Init() != 0) Log::Error("FontLibrary", "FontLibrary", std::string("TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still initialised, so this loop comes before
  // TTF_Quit.
  for (auto& [key, font] : open_) {
    if (font) TTF_CloseFont(font);
  }
  TTF_Quit();
}

std::vector<ChainFace> FontLibrary::Chain(FontFamily family, CjkFace cjk) {
  std::vector<ChainFace> chain;
  if (family == FontFamily::Display) chain.push_back(kAndika);
  chain.push_back(kNotoSans);
  for (const auto& face : kScriptFaces) chain.push_back(face);
  ChainFace han = kCjk;
  han.faceIndex = cjk;
  chain.push_back(han);
  for (const auto& face : kSymbolFaces) chain.push_back(face);
  return chain;
}

std::vector<std::string> FontLibrary::AllFiles() {
  std::vector<std::string> files;
  // The Display chain holds the faces of the other chains plus its own, and the CJK argument
  // changes only a face index, so this one chain names every file.
  for (const auto& face : Chain(FontFamily::Display, kCjkJapanese)) {
    for (const char* file : face.files) {
      if (file) files.emplace_back(file);
    }
  }
  return files;
}

ResolvedFont FontLibrary::Resolve(const ChainFace& face, unsigned style, int size) {
  const unsigned wanted = style & kBoldItalic;
  // Prefer the exact file; otherwise the nearest file with the missing bits synthesised.
  const unsigned tries[] = {wanted, wanted & kStyleBold, wanted & kStyleItalic, kStyleNormal};
  for (unsigned real : tries) {
    const char* file = face.files[StyleSlot(real)];
    if (!file) continue;
    // For bold italic on a face with only regular and bold files, slot 3 is empty, slot 1 matches,
    // and italic is left to synthesise.
    const unsigned synthesised = wanted & ~real;
    if (TTF_Font* font = Open(file, face.faceIndex, size, synthesised)) return {font, file, synthesised};
  }
  return {};
}

TTF_Font* FontLibrary::Open(const char* file, long faceIndex, int size, unsigned synthesised) {
  auto key = std::make_tuple(std::string(file), faceIndex, size, synthesised);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::string path = folder_ + "/" + file;
  // Failure is remembered by path alone, so other sizes and face indices of that file are not
  // tried either.
  if (failed_.count(path)) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, faceIndex);
  if (!font) {
    failed_.insert(path);
    Log::Error("FontLibrary", "Open", "cannot open font \"" + path + "\" (" + TTF_GetError() +
                                          "); its characters fall back to the next font of the chain");
    return nullptr;
  }
  // The synthesised style is fixed per font object: changing a font's style flushes its glyph cache.
  int ttfStyle = TTF_STYLE_NORMAL;
  if (synthesised & kStyleBold) ttfStyle |= TTF_STYLE_BOLD;
  if (synthesised & kStyleItalic) ttfStyle |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font, ttfStyle);
  open_.emplace(std::move(key), font);
  return font;
}

}  // namespace engine::text
