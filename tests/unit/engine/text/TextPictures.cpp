// Writes the pictures of the text system into a folder: text_pictures <folder>.
// text-scripts.png has one line per script; text-layout.png shows wrapping, alignment and styles.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextSystem.h"
#include "tests/unit/engine/text/ScriptSamples.h"

namespace {

using engine::text::TextBitmap;

// Straight-alpha text over an opaque canvas.
void Blend(SDL_Surface* canvas, const TextBitmap& text, int left, int top) {
  // Blends byte by byte, so both images must have four bytes per pixel in the order red, green,
  // blue, alpha, which is the format Canvas creates.
  auto* pixels = static_cast<std::uint8_t*>(canvas->pixels);
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      const int cx = left + x, cy = top + y;
      // Skips pixels that fall outside the canvas, so text may hang over any edge without writing
      // out of bounds.
      if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) continue;
      const std::uint8_t* src = text.pixels.data() + y * text.pitch + x * 4;
      std::uint8_t* dst = pixels + cy * canvas->pitch + cx * 4;
      const int a = src[3];
      // The 127 rounds to the nearest value instead of down. Text 200 with alpha 128 over 100
      // gives (25600 + 12700 + 127) / 255 = 150. The canvas alpha is left alone and stays at the
      // 255 it was filled with.
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + dst[c] * (255 - a) + 127) / 255);
    }
  }
}

// A one-pixel frame: where a wrapped block is allowed to go.
void Frame(SDL_Surface* canvas, int left, int top, int width, int height) {
  const Uint32 colour = SDL_MapRGBA(canvas->format, 200, 200, 215, 255);
  // Top, bottom, left and right edge, all inside the given rectangle; the far edges sit at height
  // - 1 and width - 1.
  SDL_Rect edges[] = {{left, top, width, 1}, {left, top + height - 1, width, 1}, {left, top, 1, height},
                      {left + width - 1, top, 1, height}};
  for (const auto& edge : edges) SDL_FillRect(canvas, &edge, colour);
}

// Takes over the canvas and frees it whether or not the file could be written, so the caller must
// not use it afterwards.
bool Save(SDL_Surface* canvas, const std::string& path) {
  const int saved = IMG_SavePNG(canvas, path.c_str());
  SDL_FreeSurface(canvas);
  if (saved != 0) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
  return saved == 0;
}

SDL_Surface* Canvas(int width, int height) {
  // RGBA32 means this byte order in memory on any platform, and Blend relies on it. The caller
  // owns the surface until it hands it to Save.
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 250, 238, 255));
  return canvas;
}

using engine::text::TextSettings;
using engine::text::TextSystem;

// Wrapped paragraphs in three scripts, the three alignments, line spacing and the styles.
int LayoutPicture(TextSystem& text, const std::string& path) {
  // Works in two passes: everything is rendered and measured first, because the canvas needs its
  // full height before anything can be drawn on it.
  const int margin = 24, column = 460;
  struct Block {
    const char* text;
    TextSettings settings;
  };
  TextSettings base;
  base.size = 28;
  base.wrapWidth = column;
  base.color = {30, 50, 120, 255};
  std::vector<Block> blocks;
  TextSettings s = base;
  s.family = engine::text::FontFamily::Display;
  s.align = engine::text::TextAlign::Center;
  blocks.push_back({"Pick a car, drive it through the puddles, then wash, dry and paint it in the workshop.", s});
  // Every block starts again from base, so the family, alignment or language of the one before
  // does not carry over.
  s = base;
  s.align = engine::text::TextAlign::Right;
  s.language = "ar";
  blocks.push_back({"اختر سيارة وقدها عبر البرك ثم اغسلها وجففها ولونها في الورشة", s});
  s = base;
  s.language = "ja";
  blocks.push_back({"車をえらんで、水たまりを走り、洗って、かわかして、色をぬろう。", s});
  s = base;
  s.lineSpacing = 1.5f;
  s.language = "th";
  blocks.push_back({"ล้างรถ\nเป่าให้แห้ง\nทาสีใหม่", s});

  int missing = 0;
  std::vector<std::shared_ptr<const TextBitmap>> bitmaps;
  int height = margin;
  for (const auto& block : blocks) {
    bitmaps.push_back(text.Render(block.text, block.settings));
    missing += bitmaps.back()->metrics.missingGlyphs;
    height += bitmaps.back()->height + margin;
  }
  const std::pair<const char*, unsigned> kStyles[] = {{"Normal", engine::text::kStyleNormal},
                                                      {"Bold", engine::text::kStyleBold},
                                                      {"Italic", engine::text::kStyleItalic},
                                                      {"Bold italic", engine::text::kStyleBold | engine::text::kStyleItalic},
                                                      {"Underline", engine::text::kStyleUnderline},
                                                      {"عريض", engine::text::kStyleBold},
                                                      {"مائل", engine::text::kStyleItalic}};
  std::vector<std::shared_ptr<const TextBitmap>> styles;
  for (const auto& [label, style] : kStyles) {
    TextSettings styled = base;
    styled.family = engine::text::FontFamily::Display;
    styled.style = style;
    // base carries the column width; the style labels drop it, because they are short pieces that
    // the loops below place side by side in rows.
    styled.wrapWidth = 0;
    styles.push_back(text.Render(label, styled));
  }
  // Counts the rows by the same rule the drawing loop uses further down, only with x starting at 0
  // instead of margin. The two must change together, or the canvas gets the wrong height. With a
  // column of 460, labels 200, 200 and 100 wide move x to 218 and 436, and the third, ending at
  // 536, opens a second row.
  int rows = 1;
  for (int x = 0; const auto& bitmap : styles) {
    if (x > 0 && x + bitmap->width > column) ++rows, x = 0;
    x += bitmap->width + 18;
  }
  height += rows * (styles.front()->height + 8) + margin;

  SDL_Surface* canvas = Canvas(column + 2 * margin, height);
  int y = margin;
  // bitmap has to stay a reference into the vector: its address minus the start of the data gives
  // the index of the block it was rendered from.
  for (const auto& bitmap : bitmaps) {
    // Drawn one pixel outside the column on each side, so that text filling the full width does
    // not cover the frame.
    Frame(canvas, margin - 1, y - 1, column + 2, bitmap->height + 2);
    // The block is as wide as its widest line; its alignment within the column follows the lines' alignment.
    const auto align = blocks[static_cast<std::size_t>(&bitmap - bitmaps.data())].settings.align;
    // The free space beside the block. A block 400 wide in the 460 column leaves 60, so it starts
    // at 24 when aligned left, 54 when centred and 84 when aligned right.
    const int slack = column - bitmap->width;
    const int left = margin + (align == engine::text::TextAlign::Left ? 0
                               : align == engine::text::TextAlign::Center ? slack / 2 : slack);
    Blend(canvas, *bitmap, left, y);
    y += bitmap->height + margin;
  }
  int x = margin;
  for (const auto& bitmap : styles) {
    if (x > margin && x + bitmap->width > margin + column) x = margin, y += styles.front()->height + 8;
    Blend(canvas, *bitmap, x, y);
    x += bitmap->width + 18;
  }
  std::printf("wrote %s, %d missing glyphs\n", path.c_str(), missing);
  // Save stands first so that it always runs: the picture is written and the canvas freed even
  // when glyphs are missing, and the missing ones still turn the result into 1.
  return Save(canvas, path) && missing == 0 ? 0 : 1;
}

}  // namespace

// Exits with 0 when both pictures are written and no counted glyph is missing, 1 when something
// failed, and 2 when it was called with the wrong arguments.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  engine::text::TextSystem text;
  engine::text::TextSettings title;
  title.family = engine::text::FontFamily::Display;
  title.style = engine::text::kStyleBold;
  title.size = 52;
  title.color = {230, 80, 40, 255};
  engine::text::TextSettings label;
  label.size = 22;
  label.color = {120, 120, 140, 255};
  engine::text::TextSettings body;
  body.family = engine::text::FontFamily::Display;
  body.size = 40;
  body.color = {30, 50, 120, 255};

  struct Row {
    std::shared_ptr<const TextBitmap> label, sample;
  };
  std::vector<Row> rows;
  int missing = 0;
  for (const auto& sample : text_samples::kScriptSamples) {
    // The settings are reused for all samples and only the language changes from line to line.
    body.language = sample.language;
    rows.push_back({text.Render(sample.name, label), text.Render(sample.text, body)});
    missing += rows.back().sample->metrics.missingGlyphs;
  }
  // Removes the language of the last sample, so the mixed line of Hebrew, Latin and digits is not
  // shaped as Korean.
  body.language.clear();
  rows.push_back({text.Render("Mixed", label), text.Render("שלום Lavimo 123!", body)});
  const auto heading = text.Render("Lavimo: every script", title);

  const int labelWidth = 230, margin = 24, rowHeight = 72;
  // The picture is as wide as the heading or the widest row, label column included, whichever is
  // larger; the margins are added after the loop.
  int width = heading->width;
  for (const auto& row : rows) width = std::max(width, labelWidth + row.sample->width);
  width += 2 * margin;
  // The eleven samples and the mixed line make 12 rows, so 864 pixels for rows, plus the heading
  // and 56 for the margins and the gap below it.
  const int height = margin * 2 + heading->height + 8 + rowHeight * static_cast<int>(rows.size());

  SDL_Surface* canvas = Canvas(width, height);
  Blend(canvas, *heading, margin, margin);
  int y = margin + heading->height + 8;
  for (const auto& row : rows) {
    // Baselines of label and sample meet on one line.
    const int baseline = y + rowHeight * 2 / 3;
    // Label and sample differ in size, so each is moved up by its own baseline; aligning their
    // tops would leave the small label hanging above the line. The shared baseline lies 48 pixels
    // below the top of a 72 pixel row.
    Blend(canvas, *row.label, margin, baseline - row.label->metrics.baseline);
    Blend(canvas, *row.sample, margin + labelWidth, baseline - row.sample->metrics.baseline);
    y += rowHeight;
  }
  const std::string scripts = folder + "/text-scripts.png";
  std::printf("wrote %s (%dx%d), %d missing glyphs\n", scripts.c_str(), width, height, missing);
  // The result is kept rather than returned at once, so the layout picture is still written when
  // this one fails.
  const bool scriptsSaved = Save(canvas, scripts);
  const int layout = LayoutPicture(text, folder + "/text-layout.png");
  return scriptsSaved && missing == 0 && layout == 0 ? 0 : 1;
}
