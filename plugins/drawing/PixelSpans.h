// Row kernels of the painter: brush coverage along a segment and composition of a layer's planes.
// SSE2 where the compiler targets it, the same arithmetic in plain loops elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plugins::drawing {

// The planes one layer is composed from; all indexed by the same pixel index.
struct LayerPlanes {
  const uint32_t* paint = nullptr;      // premultiplied
  const uint32_t* art = nullptr;        // premultiplied, drawn atop the paint
  const uint32_t* dirtLook = nullptr;   // premultiplied, silhouette applied
  const uint32_t* foamLook = nullptr;
  const uint32_t* waterLook = nullptr;
  const uint8_t* dirt = nullptr;
  const uint8_t* foam = nullptr;
  const uint8_t* wet = nullptr;
  uint32_t* out = nullptr;              // straight alpha
};

// out = unpremultiplied(water x wet over foam x foam over dirt x dirt over (art atop paint)) for count pixels.
// May recompose up to three pixels past the span, which leaves them as they were.
void ComposeSpan(const LayerPlanes& planes, size_t first, size_t count);

// How washing changes the masks under a coverage b: dirt never rises above 255 - b (except Dry, which
// leaves it); foam rises to 2b (Foam: lather spreads, so it is full already halfway into the soft edge),
// falls to 255 - b (Spray) or stays (Scrub, Dry); the surface gets wet up to b (Scrub, Spray) or dries to
// 255 - b (Dry).
enum class WashEffect { Foam, Scrub, Spray, Dry };

// Bytes the planes and row buffers must have beyond their last pixel: the kernels work in whole vectors and
// may run up to this far past the pixels they are given.
constexpr int kSpanPadding = 16;

// The pixels [first, last) of a span that changed; empty when first == last.
struct ChangedRange {
  int first = 0, last = 0;

  static ChangedRange Collecting(int count) { return {count, 0}; }
  void Add(int k) { Add(k, 1u); }
  // Pixels k + i for the set bits i of mask.
  void Add(int k, unsigned mask) {
    if (!mask) return;
    first = first < k + __builtin_ctz(mask) ? first : k + __builtin_ctz(mask);
    last = k + 32 - __builtin_clz(mask);
  }
  // Limited to count pixels; the empty range when nothing was added.
  ChangedRange Within(int count) const {
    const int end = last < count ? last : count;
    return first < end ? ChangedRange{first, end} : ChangedRange{};
  }
};

// Applies effect to count pixels and reports those inside the silhouette whose look changed. May touch up to
// kSpanPadding - 1 pixels past count, which must have zero cover there (so they stay as they are).
ChangedRange WashRow(WashEffect effect, const uint8_t* cover, const uint8_t* silhouette, uint8_t* dirt,
                     uint8_t* foam, uint8_t* wet, int count);

// Paint (premultiplied) moves towards colour by the share of coverage this stroke has not laid yet:
// coverage is cover x paintable, strokeCover what the stroke laid so far. Overlapping parts of one stroke
// thus do not darken: the result is as if the whole stroke had been laid at once. Same padding as WashRow.
ChangedRange PaintRow(const uint8_t* cover, const uint8_t* paintable, uint8_t* strokeCover, uint32_t* paint,
                      uint32_t colour, int count);

// A segment of the brush in canvas pixels, prepared once per touch event.
struct SegmentBrush {
  float ax = 0, ay = 0, dx = 0, dy = 0;
  float invLength2 = 0;  // 0 for a dot
  float radius = 0;
  float edge = 0;        // 255 / width of the soft edge
  float core = 0;        // radius of the solid middle: radius less the soft edge
};

// Coverage 0..255 of pixels x0 .. x0+count-1 of row y: the brush's falloff at each pixel centre's distance
// from the segment. Returns whether any pixel is covered.
bool CoverRow(const SegmentBrush& brush, int x0, int y, int count, uint8_t* cover);

// The same coverage, computed only where the row meets the swept brush: [k0, k1) is set to the pixels that
// may be covered, the solid middle is filled without computing distances, and kSpanPadding bytes after k1
// are cleared (cover needs count + kSpanPadding bytes). Returns false when the row misses the brush.
bool CoverSweptRow(const SegmentBrush& brush, int x0, int y, int count, uint8_t* cover, int& k0, int& k1);

}  // namespace plugins::drawing
