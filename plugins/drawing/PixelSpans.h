// Row kernels of the painter: brush coverage along a segment and composition of a layer's planes.
// SSE2 where the compiler targets it, the same arithmetic in plain loops elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/drawing/DrawingPorts.h"

namespace plugins::drawing {

// Dirt, foam and water looks that repeat across the canvas with one period: premultiplied tiles of width x
// height pixels, the silhouette not yet applied, each row running kTileOverrun pixels on past width (continuing
// the tile), so that a vector of pixels can be read from any column. Canvas pixel (x, y) shows tile pixel
// (column[x], y mod height) at index rowStart[y] + column[x]; the two tables spare a division per row.
struct WashTiles {
  const uint32_t* dirt = nullptr;
  const uint32_t* foam = nullptr;
  const uint32_t* water = nullptr;
  // Straight-alpha results of the whole layer stack where the silhouette is full, there is no paint and each
  // mask is either empty or full: full[d + 2f + 4w] for dirt, foam and wet full (d, f, w 1) or empty (0);
  // full[0] is not used (nothing shows). Most of a stroke's middle ends in one of these states. Without them
  // (looks with no common period smaller than the canvas) every pixel is composed.
  const uint32_t* full[8] = {};
  int width = 0, height = 0;
  const int* column = nullptr;      // x mod width, for each canvas column
  const size_t* rowStart = nullptr; // (y mod height) x the tile's row stride, for each canvas row

  bool HasFull() const { return full[1] != nullptr; }
};
constexpr int kTileOverrun = 8;

// The planes one layer is composed from; the canvas-sized ones indexed by y x width + x.
struct LayerPlanes {
  uint32_t* paint = nullptr;            // premultiplied; null when the layer has no paint anywhere
  const uint32_t* art = nullptr;        // premultiplied, drawn atop the paint
  const uint8_t* artGroups = nullptr;   // for each eight pixels from index 8g: whether any has art (most have none)
  WashTiles looks;
  const uint8_t* silhouette = nullptr;  // clips the looks
  uint8_t* dirt = nullptr;
  uint8_t* foam = nullptr;
  uint8_t* wet = nullptr;
  uint32_t* out = nullptr;              // straight alpha
  int width = 0;
  // For each row: zero when its dirt, foam and wet masks are all empty (then they need not be read).
  const uint8_t* rowWashed = nullptr;
  // The stroke under way, not yet laid into the paint (null when there is none): where stroke[i] is above zero the
  // paint shows moved towards strokeColour (premultiplied) by it.
  const uint8_t* stroke = nullptr;
  uint32_t strokeColour = 0;
};

// out = unpremultiplied(water x wet over foam x foam over dirt x dirt over (art atop paint)), each look clipped by
// the silhouette and the paint with the stroke under way, for pixels x .. x+count-1 of row y. May recompose a few pixels past the span within the row,
// which leaves them as they were; never writes past the row.
void ComposeSpan(const LayerPlanes& planes, int x, int y, int count);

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

// A paint stroke's coverage rises to cover x paintable where that is more; reports the pixels it raised. The paint
// itself is left as it is until the stroke ends (BakeStroke), so overlapping parts of one stroke do not darken:
// the result is as if the whole stroke had been laid at once. Same padding as WashRow.
ChangedRange StrokeRow(const uint8_t* cover, const uint8_t* paintable, uint8_t* strokeCover, int count);

// Lays count pixels of a stroke into the paint (premultiplied): each moves towards colour by its stroke
// coverage, which is cleared.
void BakeStroke(uint32_t* paint, uint8_t* strokeCover, uint32_t colour, int count);

// A segment of the brush in canvas pixels, prepared once per touch event.
struct SegmentBrush {
  float ax = 0, ay = 0, dx = 0, dy = 0;
  float invLength2 = 0;  // 0 for a dot
  float radius = 0;
  float edge = 0;        // 255 / width of the soft edge
  float core = 0;        // radius of the solid middle: radius less the soft edge
  float length = 0, ux = 0, uy = 0;  // the segment's length and direction (0 for a dot)

  // From a to b with the given radius and width of the soft edge (both > 0).
  static SegmentBrush Between(float ax, float ay, float bx, float by, float radius, float softWidth);
};

// Coverage 0..255 of pixels x0 .. x0+count-1 of row y: the brush's falloff at each pixel centre's distance
// from the segment. Returns whether any pixel is covered.
bool CoverRow(const SegmentBrush& brush, int x0, int y, int count, uint8_t* cover);

// Where one row of a span of pixels meets the swept brush, as offsets into the span: [k0, k1) may be covered
// (empty when the row misses the brush), [in0, in1) is surely full; the soft edges [k0, in0) and [in1, k1) are
// computed in whole vectors from k0 and from in1.
struct RowSpan {
  int k0 = 0, in0 = 0, in1 = 0, k1 = 0;
  bool Empty() const { return k0 >= k1; }
};

// Ground that the previous segment of the same stroke, ending where this one starts and laid with the same brush
// and action, already covered at least as strongly as this segment will: the half-plane behind the line through
// the start across this segment. There this segment's nearest point is its start, which is a point of the
// previous segment too, so washing or painting it again changes nothing (masks only move towards the brush,
// paint counts the coverage the stroke has laid). A dot lies wholly in it.
struct CoveredGround {
  bool dot = false;
  float ux = 0, uy = 0;  // this segment's direction
  float slope = 0;       // uy / ux, where ux is not about 0

  static CoveredGround Behind(const SegmentBrush& brush);
};

// The spans of rows y0 .. y0+rows-1 for the count pixels from canvas x x0, into spans[0 .. rows); with covered,
// less that ground (pixels within two of its border are kept, so only surely covered ones are left out).
void SweptRowSpans(const SegmentBrush& brush, int x0, int y0, int rows, int count, RowSpan* spans,
                   const CoveredGround* covered = nullptr);

// The coverage of row y over span [k0, k1) of the pixels from x0 (cover indexed from x0, count + kSpanPadding
// bytes): the solid middle filled without distances, kSpanPadding bytes after k1 cleared. Whether any is covered.
bool CoverSpan(const SegmentBrush& brush, int x0, int y, const RowSpan& span, uint8_t* cover);

// What one segment of a stroke does, row by row: washing with effect, or (paint) raising the stroke's coverage.
struct SegmentWork {
  WashEffect effect = WashEffect::Foam;  // when washing
  bool paint = false;
  const uint8_t* paintable = nullptr;    // when painting: the paintable area and the stroke's coverage so far
  uint8_t* strokeCover = nullptr;
};

// For rows y0 .. y0+rows-1 of spans (pixels from canvas x x0): the brush's coverage (into cover, room for rows rows
// of rowStride bytes, the spans' width plus kSpanPadding), the masks or the paint under it, and the pixels that
// changed recomposed; spans is used up (overwritten) on the way. Returns the rectangle of the recomposed pixels (empty if
// none).
PixelRect ApplySegmentRows(const SegmentBrush& brush, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                           const SegmentWork& work, const LayerPlanes& planes, uint8_t* cover);

}  // namespace plugins::drawing
