#include "plugins/drawing/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "plugins/drawing/PixelOps.h"

// LAVIMO_PAINTER_PORTABLE builds the plain loops on any CPU, so that they are tested here too.
#if defined(__SSE2__) && !defined(LAVIMO_PAINTER_PORTABLE)
#define PAINTER_SSE2 1
#include <emmintrin.h>
#endif

namespace plugins::drawing {
namespace {

[[maybe_unused]] uint32_t ComposePixel(const LayerPlanes& p, size_t i) {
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

#if defined(PAINTER_SSE2)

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

// Four pixels' composition so far, with a flag for "still fully transparent" so that layers with nothing
// under them skip the blend.
struct Quad {
  __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
  bool empty = true;
};

// look x mask over the quad; a mask that is zero for all four pixels costs nothing, a full one skips the scaling.
inline void OverMasked(const uint32_t* look, const uint8_t* mask, Quad& q) {
  int32_t m;
  std::memcpy(&m, mask, 4);
  if (m == 0) return;
  __m128i llo, lhi;
  Load(look, llo, lhi);
  if (m != -1) {
    __m128i mlo, mhi;
    ExpandMask(mask, mlo, mhi);
    llo = Mul(llo, mlo);
    lhi = Mul(lhi, mhi);
  }
  if (q.empty) {
    q.lo = llo;
    q.hi = lhi;
    q.empty = false;
  } else {
    q.lo = Over(llo, q.lo);
    q.hi = Over(lhi, q.hi);
  }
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
#if defined(PAINTER_SSE2)
  const size_t end = first + ((count + 3) & ~size_t{3});
  const float* factors = pixel::UnpremultiplyFactors();
  const uint32_t* __restrict paint = p.paint;
  const uint32_t* __restrict art = p.art;
  const uint32_t* __restrict dirtLook = p.dirtLook;
  const uint32_t* __restrict foamLook = p.foamLook;
  const uint32_t* __restrict waterLook = p.waterLook;
  const uint8_t* __restrict dirt = p.dirt;
  const uint8_t* __restrict foam = p.foam;
  const uint8_t* __restrict wet = p.wet;
  uint32_t* __restrict out = p.out;
  for (; i + 4 <= end; i += 4) {
    Quad q;
    const __m128i paint4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(paint + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(paint4, _mm_setzero_si128())) != 0xFFFF) {
      // art atop paint: art x paint alpha + paint x (1 - art alpha), keeping the paint's alpha.
      __m128i plo, phi, alo, ahi;
      Load(paint + i, plo, phi);
      Load(art + i, alo, ahi);
      const __m128i one = _mm_set1_epi16(255);
      q.lo = _mm_add_epi16(Mul(alo, AlphaLanes(plo)), Mul(plo, _mm_sub_epi16(one, AlphaLanes(alo))));
      q.hi = _mm_add_epi16(Mul(ahi, AlphaLanes(phi)), Mul(phi, _mm_sub_epi16(one, AlphaLanes(ahi))));
      q.lo = _mm_or_si128(_mm_andnot_si128(AlphaMask(), q.lo), _mm_and_si128(AlphaMask(), plo));
      q.hi = _mm_or_si128(_mm_andnot_si128(AlphaMask(), q.hi), _mm_and_si128(AlphaMask(), phi));
      q.empty = false;
    }
    OverMasked(dirtLook + i, dirt + i, q);
    OverMasked(foamLook + i, foam + i, q);
    OverMasked(waterLook + i, wet + i, q);
    const __m128i lo = q.lo, hi = q.hi;
    __m128i packed = _mm_packus_epi16(lo, hi);
    // Opaque pixels (most of a dirty or foamy car) need no division.
    const __m128i opaque = _mm_cmpeq_epi8(_mm_and_si128(packed, _mm_set1_epi32(static_cast<int>(0xFF000000u))),
                                          _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    if (_mm_movemask_epi8(opaque) != 0xFFFF) {
      packed = _mm_packus_epi16(Unpremultiply(lo, factors), Unpremultiply(hi, factors));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
  }
#else
  const size_t end = first + count;
  for (; i < end; ++i) p.out[i] = ComposePixel(p, i);
#endif
}

namespace {

template <WashEffect kEffect>
ChangedRange WashRowOf(const uint8_t* __restrict cover, const uint8_t* __restrict silhouette, uint8_t* __restrict dirt,
                       uint8_t* __restrict foam, uint8_t* __restrict wet, int count) {
  ChangedRange range = ChangedRange::Collecting(count);
  int k = 0;
#if defined(PAINTER_SSE2)
  const __m128i ones = _mm_set1_epi8(-1), zero = _mm_setzero_si128();
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  for (; k < count; k += 16) {
    const __m128i b = load(cover + k), nb = _mm_xor_si128(b, ones);
    __m128i same = ones;
    if constexpr (kEffect != WashEffect::Dry) {
      const __m128i d = load(dirt + k), nd = _mm_min_epu8(d, nb);
      same = _mm_cmpeq_epi8(nd, d);
      store(dirt + k, nd);
    }
    if constexpr (kEffect == WashEffect::Foam || kEffect == WashEffect::Spray) {
      const __m128i f = load(foam + k);
      const __m128i nf = kEffect == WashEffect::Foam ? _mm_max_epu8(f, _mm_adds_epu8(b, b)) : _mm_min_epu8(f, nb);
      same = _mm_and_si128(same, _mm_cmpeq_epi8(nf, f));
      store(foam + k, nf);
    }
    if constexpr (kEffect != WashEffect::Foam) {
      const __m128i w = load(wet + k), nw = kEffect == WashEffect::Dry ? _mm_min_epu8(w, nb) : _mm_max_epu8(w, b);
      same = _mm_and_si128(same, _mm_cmpeq_epi8(nw, w));
      store(wet + k, nw);
    }
    same = _mm_or_si128(same, _mm_cmpeq_epi8(load(silhouette + k), zero));
    range.Add(k, ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu);
  }
#else
  for (; k < count; ++k) {
    const uint8_t b = cover[k], nb = static_cast<uint8_t>(255 - b);
    bool differs = false;
    if constexpr (kEffect != WashEffect::Dry) {
      const uint8_t nd = std::min(dirt[k], nb);
      differs |= nd != dirt[k];
      dirt[k] = nd;
    }
    if constexpr (kEffect == WashEffect::Foam || kEffect == WashEffect::Spray) {
      const uint8_t nf = kEffect == WashEffect::Foam
                             ? std::max(foam[k], static_cast<uint8_t>(std::min(255, 2 * b)))
                             : std::min(foam[k], nb);
      differs |= nf != foam[k];
      foam[k] = nf;
    }
    if constexpr (kEffect != WashEffect::Foam) {
      const uint8_t nw = kEffect == WashEffect::Dry ? std::min(wet[k], nb) : std::max(wet[k], b);
      differs |= nw != wet[k];
      wet[k] = nw;
    }
    if (differs && silhouette[k] != 0) range.Add(k);
  }
#endif
  return range.Within(count);
}

}  // namespace

ChangedRange WashRow(WashEffect effect, const uint8_t* cover, const uint8_t* silhouette, uint8_t* dirt,
                     uint8_t* foam, uint8_t* wet, int count) {
  switch (effect) {
    case WashEffect::Foam: return WashRowOf<WashEffect::Foam>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Scrub: return WashRowOf<WashEffect::Scrub>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Spray: return WashRowOf<WashEffect::Spray>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Dry: return WashRowOf<WashEffect::Dry>(cover, silhouette, dirt, foam, wet, count);
  }
  return {};
}

ChangedRange PaintRow(const uint8_t* __restrict cover, const uint8_t* __restrict paintable,
                      uint8_t* __restrict strokeCover, uint32_t* __restrict paint, uint32_t colour, int count) {
  ChangedRange range = ChangedRange::Collecting(count);
  int k = 0;
#if defined(PAINTER_SSE2)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(255);
  const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  for (; k < count; k += 4) {
    int32_t c4, p4, s4;
    std::memcpy(&c4, cover + k, 4);
    if (c4 == 0) continue;
    std::memcpy(&p4, paintable + k, 4);
    std::memcpy(&s4, strokeCover + k, 4);
    // Four pixels' coverage in 32-bit lanes.
    const __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(c4), zero), zero);
    const __m128i pa = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(p4), zero), zero);
    const __m128i had = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(s4), zero), zero);
    const __m128i target = Div255(_mm_mullo_epi16(c, pa));  // products fit 16 bits; high halves stay zero
    const __m128i more = _mm_cmpgt_epi32(target, had);
    const int moreMask = _mm_movemask_ps(_mm_castsi128_ps(more));
    if (!moreMask) continue;
    const __m128 share = _mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(_mm_sub_epi32(target, had), _mm_set1_epi32(255))),
                                    _mm_cvtepi32_ps(_mm_sub_epi32(_mm_set1_epi32(255), had)));
    __m128i t = _mm_and_si128(_mm_cvtps_epi32(share), more);
    t = _mm_min_epi16(t, _mm_set1_epi32(255));
    // t per pixel repeated over its four channels, as 16-bit lanes for pixels 0-1 and 2-3.
    const __m128i t16 = _mm_packs_epi32(t, t);
    const __m128i tlo = _mm_unpacklo_epi16(t16, t16);
    const __m128i tLo = _mm_unpacklo_epi32(tlo, tlo), tHi = _mm_unpackhi_epi32(tlo, tlo);
    __m128i plo, phi;
    Load(paint + k, plo, phi);
    plo = _mm_add_epi16(Mul(plo, _mm_sub_epi16(one, tLo)), Mul(colour16, tLo));
    phi = _mm_add_epi16(Mul(phi, _mm_sub_epi16(one, tHi)), Mul(colour16, tHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(paint + k), _mm_packus_epi16(plo, phi));
    const __m128i newCover = _mm_or_si128(_mm_and_si128(more, target), _mm_andnot_si128(more, had));
    const int32_t n4 = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(newCover, newCover), zero));
    std::memcpy(strokeCover + k, &n4, 4);
    range.Add(k, static_cast<unsigned>(moreMask));
  }
#else
  for (; k < count; ++k) {
    const uint32_t target = (uint32_t{cover[k]} * paintable[k] + 127u) / 255u;
    const uint32_t had = strokeCover[k];
    if (target <= had) continue;
    const float share = static_cast<float>((target - had) * 255u) / static_cast<float>(255u - had);
    const uint32_t t = std::min<uint32_t>(static_cast<uint32_t>(std::lrint(share)), 255u);
    paint[k] = pixel::Lerp(paint[k], colour, t);
    strokeCover[k] = static_cast<uint8_t>(target);
    range.Add(k);
  }
#endif
  return range.Within(count);
}

bool CoverRow(const SegmentBrush& b, int x0, int y, int count, uint8_t* cover) {
  const float qy = static_cast<float>(y) + 0.5f - b.ay;
  const float qx0 = static_cast<float>(x0) + 0.5f - b.ax;
  int k = 0;
  uint32_t any = 0;
#if defined(PAINTER_SSE2)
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

namespace plugins::drawing {
namespace {

// Where row qy (relative to the segment start) is closer than r to the segment, as qx bounds; false if nowhere.
bool RowInterval(const SegmentBrush& b, float qy, float r, float& lo, float& hi) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  lo = kInf;
  hi = -kInf;
  auto circle = [&](float cx, float cy) {
    const float h2 = r * r - (qy - cy) * (qy - cy);
    if (h2 < 0.0f) return;
    const float h = std::sqrt(h2);
    lo = std::min(lo, cx - h);
    hi = std::max(hi, cx + h);
  };
  circle(0.0f, 0.0f);
  circle(b.dx, b.dy);
  const float length = std::sqrt(b.dx * b.dx + b.dy * b.dy);
  if (length > 0.0f) {
    // The band beside the segment: projection along it within [0, length], distance across it below r.
    const float ux = b.dx / length, uy = b.dy / length;
    float alongLo = -kInf, alongHi = kInf, acrossLo = -kInf, acrossHi = kInf;
    if (std::fabs(ux) > 1e-6f) {
      const float s0 = -qy * uy / ux, s1 = (length - qy * uy) / ux;
      alongLo = std::min(s0, s1);
      alongHi = std::max(s0, s1);
    } else if (qy * uy < 0.0f || qy * uy > length) {
      alongLo = kInf;
    }
    if (std::fabs(uy) > 1e-6f) {
      const float c0 = (qy * ux - r) / uy, c1 = (qy * ux + r) / uy;
      acrossLo = std::min(c0, c1);
      acrossHi = std::max(c0, c1);
    } else if (std::fabs(qy * ux) >= r) {
      acrossLo = kInf;
    }
    const float bandLo = std::max(alongLo, acrossLo), bandHi = std::min(alongHi, acrossHi);
    if (bandLo <= bandHi) {
      lo = std::min(lo, bandLo);
      hi = std::max(hi, bandHi);
    }
  }
  return lo <= hi;
}

int Clamp(float v, int count) { return static_cast<int>(std::min(std::max(v, 0.0f), static_cast<float>(count))); }

}  // namespace

bool CoverSweptRow(const SegmentBrush& b, int x0, int y, int count, uint8_t* cover, int& k0, int& k1) {
  const float qy = static_cast<float>(y) + 0.5f - b.ay;
  const float qx0 = static_cast<float>(x0) + 0.5f - b.ax;
  float lo, hi;
  if (!RowInterval(b, qy, b.radius, lo, hi)) return false;
  // One pixel of margin each side: outside it a pixel's distance is surely beyond the radius.
  k0 = Clamp(std::floor(lo - qx0) - 1.0f, count);
  k1 = Clamp(std::ceil(hi - qx0) + 2.0f, count);
  if (k0 >= k1) return false;
  int in0 = k1, in1 = k1;
  if (b.core > 1.0f && RowInterval(b, qy, b.core, lo, hi)) {
    // One pixel inside the core's bounds each side: there the coverage is surely full.
    in0 = std::max(k0, Clamp(std::ceil(lo - qx0) + 1.0f, count));
    in1 = std::min(k1, Clamp(std::floor(hi - qx0), count));
    if (in0 >= in1) in0 = in1 = k1;
  }
  // The edges are computed in whole vectors, reaching into the middle where that has room.
  in0 = std::min(k0 + ((in0 - k0 + 3) & ~3), k1);
  in1 = std::max(k1 - ((k1 - in1 + 3) & ~3), in0);
  bool any = CoverRow(b, x0 + k0, y, in0 - k0, cover + k0);
  if (in1 > in0) {
    std::memset(cover + in0, 255, static_cast<size_t>(in1 - in0));
    any = true;
  }
  any |= CoverRow(b, x0 + in1, y, k1 - in1, cover + in1);
  std::memset(cover + k1, 0, kSpanPadding);
  return any;
}

}  // namespace plugins::drawing
