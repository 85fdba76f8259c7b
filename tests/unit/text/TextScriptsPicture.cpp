// Writes a picture with one line per script: text_scripts_picture <out.png>.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/text/TextSystem.h"
#include "tests/unit/text/ScriptSamples.h"

namespace {

using engine::text::TextBitmap;

// Straight-alpha text over an opaque canvas.
void Blend(SDL_Surface* canvas, const TextBitmap& text, int left, int top) {
  // Both images are read as four bytes per pixel in the order red, green, blue, alpha, which is
  // the byte order of the canvas format chosen in main. Rows are stepped by pitch, which may be
  // larger than width * 4.
  auto* pixels = static_cast<std::uint8_t*>(canvas->pixels);
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      const int cx = left + x, cy = top + y;
      // Clips pixel by pixel, so text that reaches over an edge is cut off there and does not
      // write outside the canvas.
      if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) continue;
      const std::uint8_t* src = text.pixels.data() + y * text.pitch + x * 4;
      std::uint8_t* dst = pixels + cy * canvas->pitch + cx * 4;
      const int a = src[3];
      // Adding 127 rounds to the nearest value. Source 80 over 250 at alpha 128 gives 41990, and
      // (41990 + 127) / 255 is 165, where plain division would give 164. The canvas alpha is not
      // written and stays 255.
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + dst[c] * (255 - a) + 127) / 255);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
    return 2;
  }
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
    body.language = sample.language;
    rows.push_back({text.Render(sample.name, label), text.Render(sample.text, body)});
    // Counts the sample texts only; labels, the heading and the mixed row below do not add to it.
    missing += rows.back().sample->metrics.missingGlyphs;
  }
  // Without this the mixed row would be rendered with the language of the last sample.
  body.language.clear();
  rows.push_back({text.Render("Mixed", label), text.Render("שלום Lavimo 123!", body)});
  const auto heading = text.Render("Lavimo: every script", title);

  const int labelWidth = 230, margin = 24, rowHeight = 72;
  // The canvas is as wide as the heading or the widest row, whichever is larger, plus a margin on
  // both sides.
  int width = heading->width;
  for (const auto& row : rows) width = std::max(width, labelWidth + row.sample->width);
  width += 2 * margin;
  const int height = margin * 2 + heading->height + 8 + rowHeight * static_cast<int>(rows.size());

  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 250, 238, 255));
  Blend(canvas, *heading, margin, margin);
  int y = margin + heading->height + 8;
  for (const auto& row : rows) {
    // Baselines of label and sample meet on one line.
    const int baseline = y + rowHeight * 2 / 3;
    // The baseline lies 48 pixels down the 72 pixel row. Each bitmap starts its own baseline
    // distance above that, so sizes 22 and 40 stand on the same line.
    Blend(canvas, *row.label, margin, baseline - row.label->metrics.baseline);
    Blend(canvas, *row.sample, margin + labelWidth, baseline - row.sample->metrics.baseline);
    y += rowHeight;
  }
  const int saved = IMG_SavePNG(canvas, argv[1]);
  SDL_FreeSurface(canvas);
  if (saved != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  std::printf("wrote %s (%dx%d), %d missing glyphs\n", argv[1], width, height, missing);
  // The picture is written even when glyphs are missing, but the exit code is then 1, so a script
  // can use the run as a check.
  return missing == 0 ? 0 : 1;
}
