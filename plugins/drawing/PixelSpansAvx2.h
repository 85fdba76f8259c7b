// Row kernels of PixelSpans.h in 256-bit vectors, for CPUs with AVX2: the same arithmetic, so the same bytes.
// PixelSpans.cpp calls them when Available() says the CPU has AVX2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/drawing/PixelSpans.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(LAVIMO_PAINTER_PORTABLE) && !defined(LAVIMO_PAINTER_NO_AVX2)
#define PAINTER_AVX2 1
#endif

namespace plugins::drawing::avx2 {

#if defined(PAINTER_AVX2)
// Whether the CPU has AVX2, found out once when the library loads (false until then, which only means the
// 128-bit kernels run: they give the same bytes). A variable, so that each row's check is one load.
extern const bool kAvailable;
inline bool Available() { return kAvailable; }

// ComposeSpan, eight pixels a step.
void ComposeSpan(const LayerPlanes& planes, int x, int y, int count);
// SweptRowSpans, eight rows at a time with the same operations per row.
void SweptRowSpans(const SegmentBrush& brush, int x0, int y0, int rows, int count, RowSpan* spans,
                   const CoveredGround* covered);
// ApplySegmentRows with its row kernels inlined: a pass over the rows for the coverage, one for the masks or
// the paint, one for the composition.
PixelRect ApplySegmentRows(const SegmentBrush& brush, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                           const SegmentWork& work, const LayerPlanes& planes, uint8_t* cover);
// WashRow, thirty-two pixels a step.
ChangedRange WashRow(WashEffect effect, const uint8_t* cover, const uint8_t* silhouette, uint8_t* dirt,
                     uint8_t* foam, uint8_t* wet, int count);
// BakeStroke, eight pixels a step.
void BakeStroke(uint32_t* paint, uint8_t* strokeCover, uint32_t colour, int count);
#else
inline bool Available() { return false; }
inline void ComposeSpan(const LayerPlanes&, int, int, int) {}
inline void SweptRowSpans(const SegmentBrush&, int, int, int, int, RowSpan*, const CoveredGround*) {}
inline PixelRect ApplySegmentRows(const SegmentBrush&, RowSpan*, int, int, int, int, const SegmentWork&,
                                  const LayerPlanes&, uint8_t*) {
  return {};
}
inline ChangedRange WashRow(WashEffect, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int) {
  return {};
}
inline void BakeStroke(uint32_t*, uint8_t*, uint32_t, int) {}
#endif

}  // namespace plugins::drawing::avx2
