#include "plugins/drawing/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "plugins/drawing/PixelOps.h"
#include "plugins/drawing/PixelSpansAvx2.h"

// LAVIMO_PAINTER_PORTABLE builds the plain loops on any CPU, so that they are tested here too.
#if defined(__SSE2__) && !defined(LAVIMO_PAINTER_PORTABLE)
#define PAINTER_SSE2 1
#include <emmintrin.h>
#endif

namespace plugins::drawing {
namespace {

// look x silhouette x mask over c; nothing when the mask is zero (the silhouette has been checked already).
[[maybe_unused]] uint32_t OverLook(uint32_t look, uint32_t silhouette, uint32_t mask, uint32_t c) {
  return mask ? pixel::Over(pixel::Scale(pixel::Scale(look, silhouette), mask), c) : c;
}

[[maybe_unused]] uint32_t ComposePixel(const LayerPlanes& p, size_t i, size_t tileAt) {
  uint32_t c = p.paint ? p.paint[i] : 0u;
  if (p.stroke && p.stroke[i]) c = pixel::Lerp(c, p.strokeColour, p.stroke[i]);
  if (c) c = pixel::Atop(p.art[i], c);
  if (const uint32_t s = p.silhouette[i]) {
    c = OverLook(p.looks.dirt[tileAt], s, p.dirt[i], c);
    c = OverLook(p.looks.foam[tileAt], s, p.foam[i], c);
    c = OverLook(p.looks.water[tileAt], s, p.wet[i], c);
  }
  return pixel::Unpremultiply(c);
}

uint8_t CoverPixel(const SegmentBrush& b, float qx, float qy) {
  const float t = std::min(std::max((qx * b.dx + qy * b.dy) * b.invLength2, 0.0f), 1.0f);
  const float ex = qx - t * b.dx, ey = qy - t * b.dy;
  const float c = (b.radius - std::sqrt(ex * ex + ey * ey)) * b.edge + 0.5f;
  return static_cast<uint8_t>(std::min(std::max(c, 0.0f), 255.0f));
}

#if defined(PAINTER_SSE2)

// x / 255 rounded to nearest, for x up to 255 x 255: (x + 128) x 257 / 65536 gives the same as
// (x + 128 + (x + 128) / 256) / 256 for every such x, in one multiplication.
inline __m128i Div255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
inline __m128i Mul(__m128i p, __m128i m) { return Div255(_mm_mullo_epi16(p, m)); }

// Four premultiplied pixels, each channel in a 16-bit lane: red and blue in rb, green and alpha in ga, so each
// pixel's alpha is the upper lane of its 32 bits in ga. Splitting and joining cost two instructions each, and one
// mask or alpha serves both halves.
struct Quad {
  __m128i rb, ga;
};

inline Quad Split(__m128i v) { return {_mm_and_si128(v, _mm_set1_epi16(0xFF)), _mm_srli_epi16(v, 8)}; }
inline Quad LoadQuad(const uint32_t* p) { return Split(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
inline __m128i Join(const Quad& q) { return _mm_or_si128(q.rb, _mm_slli_epi16(q.ga, 8)); }

// Each pixel's alpha in both of its lanes.
inline __m128i AlphaPairs(__m128i ga) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
}
// Four mask bytes, each in both lanes of its pixel.
inline __m128i MaskPairs(int32_t m) {
  const __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(m), _mm_setzero_si128());
  return _mm_unpacklo_epi16(w, w);
}

inline Quad Over(const Quad& src, const Quad& dst) {
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), AlphaPairs(src.ga));
  return {_mm_add_epi16(src.rb, Mul(dst.rb, k)), _mm_add_epi16(src.ga, Mul(dst.ga, k))};
}

// art x paint alpha + paint x (1 - art alpha), keeping the paint's alpha.
inline Quad Atop(const Quad& art, const Quad& paint) {
  const __m128i pa = AlphaPairs(paint.ga), k = _mm_sub_epi16(_mm_set1_epi16(255), AlphaPairs(art.ga));
  const __m128i alphaLanes = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m128i ga = _mm_add_epi16(Mul(art.ga, pa), Mul(paint.ga, k));
  return {_mm_add_epi16(Mul(art.rb, pa), Mul(paint.rb, k)),
          _mm_or_si128(_mm_andnot_si128(alphaLanes, ga), _mm_and_si128(alphaLanes, paint.ga))};
}

// Four premultiplied pixels moved towards colour by the four bytes t, as pixel::Lerp does; all t full gives colour.
inline __m128i Lerp(__m128i paint, __m128i colourValue, int32_t t) {
  if (t == -1) return colourValue;
  const __m128i tPairs = MaskPairs(t), keep = _mm_sub_epi16(_mm_set1_epi16(255), tPairs);
  const Quad p = Split(paint), colour = Split(colourValue);
  return Join({_mm_add_epi16(Mul(p.rb, keep), Mul(colour.rb, tPairs)), _mm_add_epi16(Mul(p.ga, keep), Mul(colour.ga, tPairs))});
}

// look x silhouette x mask over q (empty: nothing yet); a mask that is zero for all four pixels costs nothing, a
// full one skips its scaling, and so does a full silhouette (clip false).
inline void OverLook(const uint32_t* look, bool clip, __m128i silhouette, const uint8_t* mask, Quad& q, bool& empty) {
  int32_t m;
  std::memcpy(&m, mask, 4);
  if (m == 0) return;
  Quad l = LoadQuad(look);
  if (clip) l = {Mul(l.rb, silhouette), Mul(l.ga, silhouette)};
  if (m != -1) {
    const __m128i mm = MaskPairs(m);
    l = {Mul(l.rb, mm), Mul(l.ga, mm)};
  }
  q = empty ? l : Over(l, q);
  empty = false;
}

// Straight alpha: colour channels times 255 / alpha in single precision, rounded to nearest, which is what
// pixel::Unpremultiply does (its factors are the same correctly rounded quotients); alpha 0 gives 0.
inline __m128i Unpremultiply(const Quad& q) {
  const __m128i low = _mm_set1_epi32(0xFFFF);
  const __m128i a = _mm_srli_epi32(q.ga, 16);
  const __m128 k = _mm_div_ps(_mm_set1_ps(255.0f), _mm_max_ps(_mm_cvtepi32_ps(a), _mm_set1_ps(1.0f)));
  const __m128 top = _mm_set1_ps(255.0f);
  auto channel = [&](__m128i c) { return _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_cvtepi32_ps(c), k), top)); };
  const __m128i rb = _mm_or_si128(channel(_mm_and_si128(q.rb, low)), _mm_slli_epi32(channel(_mm_srli_epi32(q.rb, 16)), 16));
  const __m128i ga = _mm_or_si128(channel(_mm_and_si128(q.ga, low)), _mm_slli_epi32(a, 16));
  return _mm_andnot_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()), _mm_or_si128(rb, _mm_slli_epi16(ga, 8)));
}

#endif

}  // namespace

namespace {

#if defined(PAINTER_SSE2)
// Four pixels from pixel i, whose looks are at tile index tileAt. kPaint: the layer has paint somewhere (else the
// paint plane is all zero and is not read).
template <bool kPaint>
__attribute__((always_inline)) inline __m128i ComposeQuad(const LayerPlanes& p, size_t i, size_t tileAt) {
  Quad q{_mm_setzero_si128(), _mm_setzero_si128()};
  bool empty = true;
  if constexpr (kPaint) {
    __m128i paint4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.paint + i));
    if (p.stroke) {
      int32_t t;
      std::memcpy(&t, p.stroke + i, 4);
      if (t) paint4 = Lerp(paint4, _mm_set1_epi32(static_cast<int>(p.strokeColour)), t);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(paint4, _mm_setzero_si128())) != 0xFFFF) {
      // Without art the paint shows as it is (atop nothing leaves it).
      q = (p.artGroups[i / 8] | p.artGroups[(i + 3) / 8]) ? Atop(LoadQuad(p.art + i), Split(paint4)) : Split(paint4);
      empty = false;
    }
  }
  int32_t s, d, f, w;
  std::memcpy(&s, p.silhouette + i, 4);
  std::memcpy(&d, p.dirt + i, 4);
  std::memcpy(&f, p.foam + i, 4);
  std::memcpy(&w, p.wet + i, 4);
  // Each mask empty or full (m + 1 is 0 or 1, and so is the or of the three) under a full silhouette, and no
  // paint: the result is in a tile. A full mask is all ones, so its bit of the state is the mask's own bit.
  const uint32_t settled = (static_cast<uint32_t>(d) + 1) | (static_cast<uint32_t>(f) + 1) | (static_cast<uint32_t>(w) + 1);
  if (empty && s == -1 && settled <= 1 && p.looks.HasFull()) {
    const int32_t state = (d & 1) | (f & 2) | (w & 4);
    return state ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.looks.full[state] + tileAt)) : _mm_setzero_si128();
  }
  if (s != 0) {
    const bool clip = s != -1;
    const __m128i sPairs = MaskPairs(s);
    OverLook(p.looks.dirt + tileAt, clip, sPairs, p.dirt + i, q, empty);
    OverLook(p.looks.foam + tileAt, clip, sPairs, p.foam + i, q, empty);
    OverLook(p.looks.water + tileAt, clip, sPairs, p.wet + i, q, empty);
  }
  if (empty) return _mm_setzero_si128();
  // Opaque pixels (most of a dirty car) need no division.
  const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi16(q.ga, _mm_set1_epi16(255))) & 0xCCCC;
  return opaque == 0xCCCC ? Join(q) : Unpremultiply(q);
}

template <bool kPaint>
void ComposeQuads(const LayerPlanes& planes, int x, int y, int count) {
  const LayerPlanes p = planes;  // a local copy: the stores to out cannot change it, so its pointers stay in registers
  const size_t row = static_cast<size_t>(y) * static_cast<size_t>(p.width);
  const size_t tileRow = p.looks.rowStart[y];
  auto tileAt = [&](int k) { return tileRow + static_cast<size_t>(p.looks.column[x + k]); };
  int k = 0;
  // Whole quads while they stay inside the row (a quad past the span recomposes pixels of the same row).
  const int whole = std::min(count + 3, p.width - x) & ~3;
  for (; k < whole; k += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.out + row + x + k), ComposeQuad<kPaint>(p, row + x + k, tileAt(k)));
  }
  if (k < count) {
    alignas(16) uint32_t last[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), ComposeQuad<kPaint>(p, row + x + k, tileAt(k)));
    std::memcpy(p.out + row + x + k, last, static_cast<size_t>(count - k) * 4);
  }
}
#endif

}  // namespace

void ComposeSpan(const LayerPlanes& p, int x, int y, int count) {
  if (count <= 0) return;
  if (avx2::Available()) {
    avx2::ComposeSpan(p, x, y, count);
    return;
  }
#if defined(PAINTER_SSE2)
  if (p.paint) {
    ComposeQuads<true>(p, x, y, count);
  } else {
    ComposeQuads<false>(p, x, y, count);
  }
#else
  const size_t row = static_cast<size_t>(y) * static_cast<size_t>(p.width);
  const size_t tileRow = p.looks.rowStart[y];
  for (int k = 0; k < count; ++k) {
    p.out[row + x + k] = ComposePixel(p, row + x + k, tileRow + static_cast<size_t>(p.looks.column[x + k]));
  }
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
  if (avx2::Available()) return avx2::WashRow(effect, cover, silhouette, dirt, foam, wet, count);
  switch (effect) {
    case WashEffect::Foam: return WashRowOf<WashEffect::Foam>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Scrub: return WashRowOf<WashEffect::Scrub>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Spray: return WashRowOf<WashEffect::Spray>(cover, silhouette, dirt, foam, wet, count);
    case WashEffect::Dry: return WashRowOf<WashEffect::Dry>(cover, silhouette, dirt, foam, wet, count);
  }
  return {};
}

ChangedRange StrokeRow(const uint8_t* __restrict cover, const uint8_t* __restrict paintable,
                       uint8_t* __restrict strokeCover, int count) {
  ChangedRange range = ChangedRange::Collecting(count);
  int k = 0;
#if defined(PAINTER_SSE2)
  const __m128i zero = _mm_setzero_si128();
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; k < count; k += 16) {
    const __m128i c = load(cover + k);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)) == 0xFFFF) continue;
    const __m128i pa = load(paintable + k), had = load(strokeCover + k);
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(pa, zero)));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(pa, zero)));
    const __m128i raised = _mm_max_epu8(had, _mm_packus_epi16(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(strokeCover + k), raised);
    range.Add(k, ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(raised, had))) & 0xFFFFu);
  }
#else
  for (; k < count; ++k) {
    const uint8_t target = static_cast<uint8_t>((uint32_t{cover[k]} * paintable[k] + 127u) / 255u);
    if (target <= strokeCover[k]) continue;
    strokeCover[k] = target;
    range.Add(k);
  }
#endif
  return range.Within(count);
}

void BakeStroke(uint32_t* paint, uint8_t* strokeCover, uint32_t colour, int count) {
  if (avx2::Available()) {
    avx2::BakeStroke(paint, strokeCover, colour, count);
    return;
  }
  int k = 0;
#if defined(PAINTER_SSE2)
  const __m128i colour4 = _mm_set1_epi32(static_cast<int>(colour));
  for (; k + 4 <= count; k += 4) {
    int32_t t;
    std::memcpy(&t, strokeCover + k, 4);
    if (!t) continue;
    __m128i* at = reinterpret_cast<__m128i*>(paint + k);
    _mm_storeu_si128(at, Lerp(_mm_loadu_si128(at), colour4, t));
    std::memset(strokeCover + k, 0, 4);
  }
#endif
  for (; k < count; ++k) {
    if (const uint8_t t = strokeCover[k]) {
      paint[k] = pixel::Lerp(paint[k], colour, t);
      strokeCover[k] = 0;
    }
  }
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
  const __m128 zero = _mm_setzero_ps(), oneF = _mm_set1_ps(1.0f);
  // The falloff before truncation; the packs below saturate it to 0..255 as a clamp would (it lies within
  // about -10^6 .. 640, see SegmentBrush, far inside the 32-bit range).
  auto falloff = [&](int at) {
    const __m128 qx = _mm_add_ps(_mm_set1_ps(qx0 + static_cast<float>(at)), _mm_set_ps(3, 2, 1, 0));
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(qx, dx), qydy), inv), zero), oneF);
    const __m128 ex = _mm_sub_ps(qx, _mm_mul_ps(t, dx)), ey = _mm_sub_ps(vqy, _mm_mul_ps(t, dy));
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(radius, d), edge), half));
  };
  __m128i anyV = _mm_setzero_si128();
  for (; k + 16 <= count; k += 16) {
    const __m128i lo = _mm_packs_epi32(falloff(k), falloff(k + 4)), hi = _mm_packs_epi32(falloff(k + 8), falloff(k + 12));
    const __m128i bytes = _mm_packus_epi16(lo, hi);
    anyV = _mm_or_si128(anyV, bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + k), bytes);
  }
  for (; k + 4 <= count; k += 4) {
    const __m128i c = _mm_packs_epi32(falloff(k), _mm_setzero_si128());
    const __m128i bytes = _mm_packus_epi16(c, _mm_setzero_si128());
    anyV = _mm_or_si128(anyV, bytes);
    const int32_t v = _mm_cvtsi128_si32(bytes);
    std::memcpy(cover + k, &v, 4);
  }
  any = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(anyV, _mm_setzero_si128()))) != 0xFFFFu;
#endif
  for (; k < count; ++k) {
    cover[k] = CoverPixel(b, qx0 + static_cast<float>(k), qy);
    any |= cover[k];
  }
  return any != 0;
}

}  // namespace plugins::drawing

namespace plugins::drawing {

SegmentBrush SegmentBrush::Between(float ax, float ay, float bx, float by, float radius, float softWidth) {
  SegmentBrush b;
  b.ax = ax;
  b.ay = ay;
  b.dx = bx - ax;
  b.dy = by - ay;
  const float length2 = b.dx * b.dx + b.dy * b.dy;
  b.invLength2 = length2 > 0.0f ? 1.0f / length2 : 0.0f;
  b.radius = radius;
  b.edge = 255.0f / softWidth;
  b.core = radius - softWidth;
  b.length = std::sqrt(length2);
  if (b.length > 0.0f) {
    b.ux = b.dx / b.length;
    b.uy = b.dy / b.length;
  }
  return b;
}

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Where row qy (relative to the segment start) is closer than r to the segment, as qx bounds; false if nowhere.
// The union of the two end discs and the band beside the segment.
bool RowInterval(const SegmentBrush& b, float qy, float r, float& lo, float& hi) {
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
  if (b.length > 0.0f) {
    // The band beside the segment: projection along it within [0, length], distance across it below r.
    const float ux = b.ux, uy = b.uy, length = b.length;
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

#if defined(PAINTER_SSE2)
// RowInterval for four rows at once, with the same operations in the same order (so the same bounds); lanes
// whose row misses get lo > hi. _mm_min_ps(v, x) is std::min(x, v) and _mm_max_ps(v, x) is std::max(x, v).
void RowIntervals(const SegmentBrush& b, __m128 qy, float r, __m128& lo, __m128& hi) {
  const __m128 inf = _mm_set1_ps(kInf), minusInf = _mm_set1_ps(-kInf);
  lo = inf;
  hi = minusInf;
  const __m128 rr = _mm_set1_ps(r * r);
  auto merge = [&](__m128 ok, __m128 candLo, __m128 candHi) {
    lo = _mm_or_ps(_mm_and_ps(ok, _mm_min_ps(candLo, lo)), _mm_andnot_ps(ok, lo));
    hi = _mm_or_ps(_mm_and_ps(ok, _mm_max_ps(candHi, hi)), _mm_andnot_ps(ok, hi));
  };
  auto circle = [&](float cx, float cy) {
    const __m128 d = _mm_sub_ps(qy, _mm_set1_ps(cy));
    const __m128 h2 = _mm_sub_ps(rr, _mm_mul_ps(d, d));
    const __m128 ok = _mm_cmpge_ps(h2, _mm_setzero_ps());
    const __m128 h = _mm_sqrt_ps(_mm_and_ps(ok, h2));
    merge(ok, _mm_sub_ps(_mm_set1_ps(cx), h), _mm_add_ps(_mm_set1_ps(cx), h));
  };
  circle(0.0f, 0.0f);
  circle(b.dx, b.dy);
  if (b.length > 0.0f) {
    const __m128 ux = _mm_set1_ps(b.ux), uy = _mm_set1_ps(b.uy), length = _mm_set1_ps(b.length);
    const __m128 signBit = _mm_set1_ps(-0.0f), vr = _mm_set1_ps(r);
    const __m128 qyuy = _mm_mul_ps(qy, uy), qyux = _mm_mul_ps(qy, ux);
    __m128 alongLo = minusInf, alongHi = inf, acrossLo = minusInf, acrossHi = inf;
    if (std::fabs(b.ux) > 1e-6f) {
      const __m128 s0 = _mm_div_ps(_mm_mul_ps(_mm_xor_ps(qy, signBit), uy), ux);
      const __m128 s1 = _mm_div_ps(_mm_sub_ps(length, qyuy), ux);
      alongLo = _mm_min_ps(s1, s0);
      alongHi = _mm_max_ps(s1, s0);
    } else {
      const __m128 off = _mm_or_ps(_mm_cmplt_ps(qyuy, _mm_setzero_ps()), _mm_cmpgt_ps(qyuy, length));
      alongLo = _mm_or_ps(_mm_and_ps(off, inf), _mm_andnot_ps(off, minusInf));
    }
    if (std::fabs(b.uy) > 1e-6f) {
      const __m128 c0 = _mm_div_ps(_mm_sub_ps(qyux, vr), uy), c1 = _mm_div_ps(_mm_add_ps(qyux, vr), uy);
      acrossLo = _mm_min_ps(c1, c0);
      acrossHi = _mm_max_ps(c1, c0);
    } else {
      const __m128 off = _mm_cmpge_ps(_mm_andnot_ps(signBit, qyux), vr);
      acrossLo = _mm_or_ps(_mm_and_ps(off, inf), _mm_andnot_ps(off, minusInf));
    }
    const __m128 bandLo = _mm_max_ps(acrossLo, alongLo), bandHi = _mm_min_ps(acrossHi, alongHi);
    merge(_mm_cmple_ps(bandLo, bandHi), bandLo, bandHi);
  }
}
#endif

// Cuts span s of the row at qy down to what lies ahead of the line across the segment's start (qx ux + qy uy >= 0,
// with qx = c + offset), keeping its solid middle where that is left.
RowSpan AheadOfStart(const CoveredGround& g, float qy, float c, RowSpan s) {
  if (s.Empty()) return s;
  int a = s.k0, b = s.k1;
  // Offsets clamped first so that the conversion is defined; truncation is off by at most one towards zero,
  // which the margins absorb.
  const float low = static_cast<float>(a) - 4.0f, high = static_cast<float>(b) + 4.0f;
  if (g.ux > 1e-3f) {
    a = std::max(a, static_cast<int>(std::min(std::max(-qy * g.slope - c, low), high)) - 2);
  } else if (g.ux < -1e-3f) {
    b = std::min(b, static_cast<int>(std::min(std::max(-qy * g.slope - c, low), high)) + 3);
  } else if (g.dot || qy * g.uy < -1.0f - 1e-3f * std::max(std::fabs(c + low), std::fabs(c + high))) {
    return RowSpan{};  // a dot, or a row wholly behind a (nearly) vertical segment's start
  }
  if (a >= b) return RowSpan{};
  RowSpan p{a, b, b, b};
  const int m0 = std::max(s.in0, a), m1 = std::min(s.in1, b);
  if (m0 < m1) {
    p.in0 = m0;
    p.in1 = m1;
  }
  return p;
}

int Clamp(float v, int count) { return static_cast<int>(std::min(std::max(v, 0.0f), static_cast<float>(count))); }

// The integer span of one row from its interval bounds (qx relative to the segment start) for the brush and,
// when the brush has a solid middle, for that middle.
RowSpan SpanOf(bool hit, float lo, float hi, bool coreHit, float coreLo, float coreHi, float qx0, int count) {
  RowSpan s;
  if (!hit) return s;
  // Pixel k's centre lies at qx0 + k, inside the interval from k = floor(lo - qx0) + 1 to ceil(hi - qx0) - 1; one
  // pixel of margin each side (a margin far wider than the bounds' rounding errors).
  s.k0 = Clamp(std::floor(lo - qx0), count);
  s.k1 = Clamp(std::ceil(hi - qx0) + 1.0f, count);
  if (s.k0 >= s.k1) return RowSpan{};
  s.in0 = s.in1 = s.k1;
  if (coreHit) {
    // One pixel inside the middle's bounds each side: there the coverage is surely full.
    s.in0 = std::max(s.k0, Clamp(std::ceil(coreLo - qx0) + 1.0f, count));
    s.in1 = std::min(s.k1, Clamp(std::floor(coreHi - qx0), count));
    if (s.in0 >= s.in1) s.in0 = s.in1 = s.k1;
  }
  // The edges are computed in whole vectors, reaching into the middle where that has room.
  s.in0 = std::min(s.k0 + ((s.in0 - s.k0 + 7) & ~7), s.k1);
  s.in1 = std::max(s.k1 - ((s.k1 - s.in1 + 7) & ~7), s.in0);
  return s;
}

#if defined(PAINTER_SSE2)
inline __m128 Floor4(__m128 x) {
  const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
  return _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.0f)));
}
inline __m128 Ceil4(__m128 x) { return _mm_sub_ps(_mm_setzero_ps(), Floor4(_mm_sub_ps(_mm_setzero_ps(), x))); }
inline __m128i Min4(__m128i a, __m128i b) {
  const __m128i m = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
}
inline __m128i Max4(__m128i a, __m128i b) {
  const __m128i m = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

// SpanOf for four rows at once, with the same values: the bounds are integers well inside the range where floats
// are exact, and clamping before floor and ceil changes nothing after the clamps of SpanOf.
void SpansOf4(__m128 lo, __m128 hi, __m128 coreLo, __m128 coreHi, float qx0, int count, RowSpan* spans) {
  const __m128 q = _mm_set1_ps(qx0), top = _mm_set1_ps(static_cast<float>(count)), zero = _mm_setzero_ps();
  const __m128 near0 = _mm_set1_ps(-4.0f), near1 = _mm_set1_ps(static_cast<float>(count) + 4.0f);
  auto pre = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(_mm_sub_ps(v, q), near0), near1); };
  auto clamp = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, zero), top); };
  const __m128 hit = _mm_cmple_ps(lo, hi), coreHit = _mm_cmple_ps(coreLo, coreHi);
  const __m128 fk0 = clamp(Floor4(pre(lo)));
  const __m128 fk1 = clamp(_mm_add_ps(Ceil4(pre(hi)), _mm_set1_ps(1.0f)));
  const __m128 valid = _mm_and_ps(hit, _mm_cmplt_ps(fk0, fk1));
  const __m128 ci0 = _mm_max_ps(fk0, clamp(_mm_add_ps(Ceil4(pre(coreLo)), _mm_set1_ps(1.0f))));
  const __m128 ci1 = _mm_min_ps(fk1, clamp(Floor4(pre(coreHi))));
  const __m128 middle = _mm_and_ps(coreHit, _mm_cmplt_ps(ci0, ci1));
  const __m128i k0 = _mm_cvttps_epi32(fk0), k1 = _mm_cvttps_epi32(fk1);
  __m128i in0 = _mm_cvttps_epi32(_mm_or_ps(_mm_and_ps(middle, ci0), _mm_andnot_ps(middle, fk1)));
  __m128i in1 = _mm_cvttps_epi32(_mm_or_ps(_mm_and_ps(middle, ci1), _mm_andnot_ps(middle, fk1)));
  const __m128i three = _mm_set1_epi32(7), notThree = _mm_set1_epi32(~7);
  in0 = Min4(_mm_add_epi32(k0, _mm_and_si128(_mm_add_epi32(_mm_sub_epi32(in0, k0), three), notThree)), k1);
  in1 = Max4(_mm_sub_epi32(k1, _mm_and_si128(_mm_add_epi32(_mm_sub_epi32(k1, in1), three), notThree)), in0);
  const __m128i keep = _mm_castps_si128(valid);
  const __m128i a = _mm_and_si128(keep, k0), b = _mm_and_si128(keep, in0), c = _mm_and_si128(keep, in1),
                d = _mm_and_si128(keep, k1);
  // Transposed into rows of (k0, in0, in1, k1).
  const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
  const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
  static_assert(sizeof(RowSpan) == 16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(spans + 0), _mm_unpacklo_epi64(ab0, cd0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(spans + 1), _mm_unpackhi_epi64(ab0, cd0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(spans + 2), _mm_unpacklo_epi64(ab1, cd1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(spans + 3), _mm_unpackhi_epi64(ab1, cd1));
}
#endif

}  // namespace

CoveredGround CoveredGround::Behind(const SegmentBrush& b) {
  return {b.length == 0.0f, b.ux, b.uy, std::fabs(b.ux) > 1e-3f ? b.uy / b.ux : 0.0f};
}

void SweptRowSpans(const SegmentBrush& b, int x0, int y0, int rows, int count, RowSpan* spans,
                   const CoveredGround* covered) {
  if (avx2::Available()) {
    avx2::SweptRowSpans(b, x0, y0, rows, count, spans, covered);
    return;
  }
  const float qx0 = static_cast<float>(x0) + 0.5f - b.ax;
  const bool hasCore = b.core > 1.0f;
  int r = 0;
#if defined(PAINTER_SSE2)
  for (; r + 4 <= rows; r += 4) {
    const __m128 qy = _mm_sub_ps(
        _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(y0 + r), _mm_set_epi32(3, 2, 1, 0))), _mm_set1_ps(0.5f)),
        _mm_set1_ps(b.ay));
    __m128 lo, hi, coreLo = _mm_set1_ps(kInf), coreHi = _mm_set1_ps(-kInf);
    RowIntervals(b, qy, b.radius, lo, hi);
    if (hasCore) RowIntervals(b, qy, b.core, coreLo, coreHi);
    SpansOf4(lo, hi, coreLo, coreHi, qx0, count, spans + r);
  }
#endif
  for (; r < rows; ++r) {
    const float qy = static_cast<float>(y0 + r) + 0.5f - b.ay;
    float lo, hi, coreLo = kInf, coreHi = -kInf;
    const bool hit = RowInterval(b, qy, b.radius, lo, hi);
    const bool coreHit = hasCore && RowInterval(b, qy, b.core, coreLo, coreHi);
    spans[r] = SpanOf(hit, lo, hi, coreHit, coreLo, coreHi, qx0, count);
  }
  if (covered) {
    for (r = 0; r < rows; ++r) spans[r] = AheadOfStart(*covered, static_cast<float>(y0 + r) + 0.5f - b.ay, qx0, spans[r]);
  }
}

bool CoverSpan(const SegmentBrush& b, int x0, int y, const RowSpan& s, uint8_t* cover) {
#if defined(PAINTER_SSE2)
  // CoverRow over both soft edges with the constants set up once. The last pixels of an edge that do not fill a
  // vector are computed as one vector too, each from qx0 + k as CoverRow's single pixels are (so with the same
  // values); what that writes past k1 lies in the padding cleared at the end.
  const float qy = static_cast<float>(y) + 0.5f - b.ay;
  const __m128 dx = _mm_set1_ps(b.dx), dy = _mm_set1_ps(b.dy), inv = _mm_set1_ps(b.invLength2);
  const __m128 vqy = _mm_set1_ps(qy), qydy = _mm_mul_ps(vqy, dy);
  const __m128 radius = _mm_set1_ps(b.radius), edge = _mm_set1_ps(b.edge), half = _mm_set1_ps(0.5f);
  const __m128 zero = _mm_setzero_ps(), oneF = _mm_set1_ps(1.0f), lanes = _mm_set_ps(3, 2, 1, 0);
  auto falloff = [&](__m128 qx) {
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(qx, dx), qydy), inv), zero), oneF);
    const __m128 ex = _mm_sub_ps(qx, _mm_mul_ps(t, dx)), ey = _mm_sub_ps(vqy, _mm_mul_ps(t, dy));
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(radius, d), edge), half));
  };
  __m128i anyV = _mm_setzero_si128();
  auto edgePiece = [&](int from, int count) __attribute__((always_inline)) {
    const float qx0 = static_cast<float>(x0 + from) + 0.5f - b.ax;
    uint8_t* c = cover + from;
    int k = 0;
    for (; k + 16 <= count; k += 16) {
      auto at = [&](int i) { return falloff(_mm_add_ps(_mm_set1_ps(qx0 + static_cast<float>(i)), lanes)); };
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(at(k), at(k + 4)), _mm_packs_epi32(at(k + 8), at(k + 12)));
      anyV = _mm_or_si128(anyV, bytes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(c + k), bytes);
    }
    for (; k + 4 <= count; k += 4) {
      const __m128i v = falloff(_mm_add_ps(_mm_set1_ps(qx0 + static_cast<float>(k)), lanes));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, _mm_setzero_si128()), _mm_setzero_si128());
      anyV = _mm_or_si128(anyV, bytes);
      const int32_t w = _mm_cvtsi128_si32(bytes);
      std::memcpy(c + k, &w, 4);
    }
    if (k < count) {
      const __m128 qx = _mm_add_ps(_mm_set1_ps(qx0), _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(k), _mm_set_epi32(3, 2, 1, 0))));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(falloff(qx), _mm_setzero_si128()), _mm_setzero_si128());
      const int32_t w = _mm_cvtsi128_si32(bytes);
      std::memcpy(c + k, &w, 4);
      anyV = _mm_or_si128(anyV, _mm_cvtsi32_si128(w & static_cast<int32_t>(0xFFFFFFFFu >> (8 * (4 - (count - k))))));
    }
  };
  edgePiece(s.k0, s.in0 - s.k0);
  bool any = _mm_movemask_epi8(_mm_cmpeq_epi8(anyV, _mm_setzero_si128())) != 0xFFFF;
  if (s.in1 > s.in0) {
    std::memset(cover + s.in0, 255, static_cast<size_t>(s.in1 - s.in0));
    any = true;
  }
  edgePiece(s.in1, s.k1 - s.in1);
  any |= _mm_movemask_epi8(_mm_cmpeq_epi8(anyV, _mm_setzero_si128())) != 0xFFFF;
#else
  bool any = CoverRow(b, x0 + s.k0, y, s.in0 - s.k0, cover + s.k0);
  if (s.in1 > s.in0) {
    std::memset(cover + s.in0, 255, static_cast<size_t>(s.in1 - s.in0));
    any = true;
  }
  any |= CoverRow(b, x0 + s.in1, y, s.k1 - s.in1, cover + s.in1);
#endif
  std::memset(cover + s.k1, 0, kSpanPadding);
  return any;
}

PixelRect ApplySegmentRows(const SegmentBrush& brush, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                           const SegmentWork& work, const LayerPlanes& p, uint8_t* cover) {
  if (avx2::Available()) return avx2::ApplySegmentRows(brush, spans, x0, y0, rows, rowStride, work, p, cover);
  PixelRect changed;
  for (int r = 0; r < rows; ++r) {
    const RowSpan& span = spans[r];
    const int y = y0 + r;
    if (span.Empty() || !CoverSpan(brush, x0, y, span, cover)) continue;
    const int x = x0 + span.k0, count = span.k1 - span.k0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
    const ChangedRange range =
        work.paint ? StrokeRow(cover + span.k0, work.paintable + at, work.strokeCover + at, count)
                   : WashRow(work.effect, cover + span.k0, p.silhouette + at, p.dirt + at, p.foam + at, p.wet + at, count);
    if (range.first >= range.last) continue;
    ComposeSpan(p, x + range.first, y, range.last - range.first);
    changed.Unite({x + range.first, y, x + range.last, y + 1});
  }
  return changed;
}

}  // namespace plugins::drawing
