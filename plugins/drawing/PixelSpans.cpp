#include "plugins/drawing/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugins/drawing/PixelOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plugins::drawing {
namespace {

uint32_t ComposePixel(const LayerPlanes& p, size_t i) {
  uint32_t c = p.paint[i];
  if (c) c = pixel::Atop(p.art[i], c);
  if (p.dirt[i]) c = pixel::Over(pixel::Scale(p.dirtLook[i], p.dirt[i]), c);
  if (p.foam[i]) c = pixel::Over(pixel::Scale(p.foamLook[i], p.foam[i]), c);
  if (p.wet[i]) c = pixel::Over(pixel::Scale(p.waterLook[i], p.wet[i]), c);
  return pixel::Unpremultiply(c);
}

uint8_t CoverPixel(const SegmentBrush& b, float qx, float qy) {
  const float t = std::min(std::max((qx * b.dx + qy * b.dy) * b.invLength2, 0.0f), 1.0f);
  const float ex = qx - t * b.dx, ey = qy - t * b.dy;
  const float c = (b.radius - std::sqrt(ex * ex + ey * ey)) * b.edge + 0.5f;
  return static_cast<uint8_t>(std::min(std::max(c, 0.0f), 255.0f));
}

#if defined(__SSE2__)

// Lanes hold two pixels as eight 16-bit channels (R, G, B, A, R, G, B, A).
inline __m128i Div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i Mul(__m128i p, __m128i m) { return Div255(_mm_mullo_epi16(p, m)); }
inline __m128i AlphaLanes(__m128i p) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i Over(__m128i src, __m128i dst) {
  return _mm_add_epi16(src, Mul(dst, _mm_sub_epi16(_mm_set1_epi16(255), AlphaLanes(src))));
}
inline __m128i AlphaMask() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }

// Four 8-bit mask values, each repeated over its pixel's four channels: pixels 0-1 in lo, 2-3 in hi.
inline void ExpandMask(const uint8_t* m, __m128i& lo, __m128i& hi) {
  int32_t v;
  std::memcpy(&v, m, 4);
  const __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
  const __m128i pairs = _mm_unpacklo_epi16(w, w);
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}

inline void Load(const uint32_t* p, __m128i& lo, __m128i& hi) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  lo = _mm_unpacklo_epi8(v, _mm_setzero_si128());
  hi = _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

inline void OverMasked(const uint32_t* look, const uint8_t* mask, __m128i& lo, __m128i& hi) {
  __m128i llo, lhi, mlo, mhi;
  Load(look, llo, lhi);
  ExpandMask(mask, mlo, mhi);
  lo = Over(Mul(llo, mlo), lo);
  hi = Over(Mul(lhi, mhi), hi);
}

// Two premultiplied pixels to straight alpha: colour lanes times 255 / alpha, rounded to nearest.
inline __m128i Unpremultiply(__m128i p, const float* factors) {
  const float k0 = factors[_mm_extract_epi16(p, 3)], k1 = factors[_mm_extract_epi16(p, 7)];
  const __m128 f0 = _mm_set1_ps(k0), f1 = _mm_set1_ps(k1);
  const __m128i c0 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(p, _mm_setzero_si128())), f0));
  const __m128i c1 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(p, _mm_setzero_si128())), f1));
  const __m128i colour = _mm_packs_epi32(c0, c1);
  return _mm_or_si128(_mm_andnot_si128(AlphaMask(), colour), _mm_and_si128(AlphaMask(), p));
}

#endif

}  // namespace

void ComposeSpan(const LayerPlanes& p, size_t first, size_t count) {
  size_t i = first;
  const size_t end = first + count;
#if defined(__SSE2__)
  const float* factors = pixel::UnpremultiplyFactors();
  for (; i + 4 <= end; i += 4) {
    __m128i plo, phi, alo, ahi;
    Load(p.paint + i, plo, phi);
    Load(p.art + i, alo, ahi);
    // art atop paint: art x paint alpha + paint x (1 - art alpha), keeping the paint's alpha.
    const __m128i palo = AlphaLanes(plo), pahi = AlphaLanes(phi);
    const __m128i one = _mm_set1_epi16(255);
    __m128i lo = _mm_add_epi16(Mul(alo, palo), Mul(plo, _mm_sub_epi16(one, AlphaLanes(alo))));
    __m128i hi = _mm_add_epi16(Mul(ahi, pahi), Mul(phi, _mm_sub_epi16(one, AlphaLanes(ahi))));
    lo = _mm_or_si128(_mm_andnot_si128(AlphaMask(), lo), _mm_and_si128(AlphaMask(), plo));
    hi = _mm_or_si128(_mm_andnot_si128(AlphaMask(), hi), _mm_and_si128(AlphaMask(), phi));
    OverMasked(p.dirtLook + i, p.dirt + i, lo, hi);
    OverMasked(p.foamLook + i, p.foam + i, lo, hi);
    OverMasked(p.waterLook + i, p.wet + i, lo, hi);
    const __m128i packed = _mm_packus_epi16(Unpremultiply(lo, factors), Unpremultiply(hi, factors));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.out + i), packed);
  }
#endif
  for (; i < end; ++i) p.out[i] = ComposePixel(p, i);
}

bool CoverRow(const SegmentBrush& b, int x0, int y, int count, uint8_t* cover) {
  const float qy = static_cast<float>(y) + 0.5f - b.ay;
  const float qx0 = static_cast<float>(x0) + 0.5f - b.ax;
  int k = 0;
  uint32_t any = 0;
#if defined(__SSE2__)
  const __m128 dx = _mm_set1_ps(b.dx), dy = _mm_set1_ps(b.dy), inv = _mm_set1_ps(b.invLength2);
  const __m128 vqy = _mm_set1_ps(qy), qydy = _mm_mul_ps(vqy, dy);
  const __m128 radius = _mm_set1_ps(b.radius), edge = _mm_set1_ps(b.edge), half = _mm_set1_ps(0.5f);
  const __m128 zero = _mm_setzero_ps(), oneF = _mm_set1_ps(1.0f), top = _mm_set1_ps(255.0f);
  __m128i anyV = _mm_setzero_si128();
  for (; k + 4 <= count; k += 4) {
    const __m128 qx = _mm_add_ps(_mm_set1_ps(qx0 + static_cast<float>(k)), _mm_set_ps(3, 2, 1, 0));
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(qx, dx), qydy), inv), zero), oneF);
    const __m128 ex = _mm_sub_ps(qx, _mm_mul_ps(t, dx)), ey = _mm_sub_ps(vqy, _mm_mul_ps(t, dy));
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    const __m128 c = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(radius, d), edge), half), zero), top);
    const __m128i ci = _mm_cvttps_epi32(c);
    anyV = _mm_or_si128(anyV, ci);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ci, ci), _mm_setzero_si128());
    const int32_t v = _mm_cvtsi128_si32(bytes);
    std::memcpy(cover + k, &v, 4);
  }
  any = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi32(anyV, _mm_setzero_si128()))) != 0xFFFFu;
#endif
  for (; k < count; ++k) {
    cover[k] = CoverPixel(b, qx0 + static_cast<float>(k), qy);
    any |= cover[k];
  }
  return any != 0;
}

}  // namespace plugins::drawing
