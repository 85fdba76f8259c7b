#include "plugins/drawing/PixelSpansAvx2.h"

#if defined(PAINTER_AVX2)
#include <immintrin.h>

#include <cstring>

// Only the functions between push and pop use AVX2 instructions; they run only where Available() is true.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace plugins::drawing::avx2 {
namespace {

// x / 255 rounded to nearest for x up to 255 x 255, as in PixelSpans.cpp.
inline __m256i Div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
inline __m256i Mul(__m256i p, __m256i m) { return Div255(_mm256_mullo_epi16(p, m)); }

// Eight premultiplied pixels, red-blue and green-alpha in 16-bit lanes (see Quad in PixelSpans.cpp).
struct Oct {
  __m256i rb, ga;
};

inline Oct Split(__m256i v) { return {_mm256_and_si256(v, _mm256_set1_epi16(0xFF)), _mm256_srli_epi16(v, 8)}; }
inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline __m256i Join(const Oct& q) { return _mm256_or_si256(q.rb, _mm256_slli_epi16(q.ga, 8)); }

// Each pixel's alpha in both of its lanes (the shuffles work within each 128-bit half, as pixels do).
inline __m256i AlphaPairs(__m256i ga) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ga, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
}
// Eight mask bytes, each in both lanes of its pixel.
inline __m256i MaskPairs(int64_t m) {
  const __m256i w = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(m));
  return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Eight premultiplied pixels moved towards colour by the eight bytes t, as pixel::Lerp does; all t full gives colour.
inline __m256i Lerp(__m256i paint, __m256i colourValue, const Oct& colour, int64_t t) {
  if (t == -1) return colourValue;
  const __m256i tPairs = MaskPairs(t), keep = _mm256_sub_epi16(_mm256_set1_epi16(255), tPairs);
  const Oct p = Split(paint);
  return Join({_mm256_add_epi16(Mul(p.rb, keep), Mul(colour.rb, tPairs)), _mm256_add_epi16(Mul(p.ga, keep), Mul(colour.ga, tPairs))});
}

inline Oct Over(const Oct& src, const Oct& dst) {
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaPairs(src.ga));
  return {_mm256_add_epi16(src.rb, Mul(dst.rb, k)), _mm256_add_epi16(src.ga, Mul(dst.ga, k))};
}

inline Oct Atop(const Oct& art, const Oct& paint) {
  const __m256i pa = AlphaPairs(paint.ga), k = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaPairs(art.ga));
  const __m256i alphaLanes = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m256i ga = _mm256_add_epi16(Mul(art.ga, pa), Mul(paint.ga, k));
  return {_mm256_add_epi16(Mul(art.rb, pa), Mul(paint.rb, k)),
          _mm256_or_si256(_mm256_andnot_si256(alphaLanes, ga), _mm256_and_si256(alphaLanes, paint.ga))};
}

// As OverLook in PixelSpans.cpp, for eight pixels with mask bytes m.
inline void OverLook(const uint32_t* look, bool clip, __m256i silhouette, int64_t m, Oct& q, bool& empty) {
  if (m == 0) return;
  Oct l = Split(Load(look));
  if (clip) l = {Mul(l.rb, silhouette), Mul(l.ga, silhouette)};
  if (m != -1) {
    const __m256i mm = MaskPairs(m);
    l = {Mul(l.rb, mm), Mul(l.ga, mm)};
  }
  q = empty ? l : Over(l, q);
  empty = false;
}

// Colour channels times the correctly rounded 255 / alpha in single precision, rounded to nearest; alpha 0
// gives 0. The same operations per lane as the 128-bit version. kWithinAlpha: no channel exceeds its alpha (true
// of looks laid over each other, not of line art atop paint, whose two roundings can give alpha + 1); then the
// products stay below 255.5 and alpha 0 has channels 0, so the clamp and the mask would change nothing.
template <bool kWithinAlpha = false>
inline __m256i Unpremultiply(const Oct& q) {
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  const __m256i a = _mm256_srli_epi32(q.ga, 16);
  const __m256 k = _mm256_div_ps(_mm256_set1_ps(255.0f), _mm256_max_ps(_mm256_cvtepi32_ps(a), _mm256_set1_ps(1.0f)));
  const __m256 top = _mm256_set1_ps(255.0f);
  auto channel = [&](__m256i c) {
    const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(c), k);
    return _mm256_cvtps_epi32(kWithinAlpha ? v : _mm256_min_ps(v, top));
  };
  const __m256i rb = _mm256_or_si256(channel(_mm256_and_si256(q.rb, low)),
                                     _mm256_slli_epi32(channel(_mm256_srli_epi32(q.rb, 16)), 16));
  const __m256i ga = _mm256_or_si256(channel(_mm256_and_si256(q.ga, low)), _mm256_slli_epi32(a, 16));
  const __m256i joined = _mm256_or_si256(rb, _mm256_slli_epi16(ga, 8));
  return kWithinAlpha ? joined : _mm256_andnot_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), joined);
}

// The silhouette and mask bytes of eight pixels.
struct Masks8 {
  int64_t silhouette, dirt, foam, wet;
};

inline int64_t Load8(const uint8_t* p) {
  int64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline Masks8 LoadMasks(const LayerPlanes& p, size_t i) {
  return {Load8(p.silhouette + i), Load8(p.dirt + i), Load8(p.foam + i), Load8(p.wet + i)};
}

// Eight pixels from pixel i at canvas x of a row whose tile row starts at tileRow, from their masks m and (kPaint)
// their premultiplied paint.
template <bool kPaint>
__attribute__((always_inline)) inline __m256i ComposeFrom(const LayerPlanes& p, size_t i, size_t tileRow, int x,
                                                           const Masks8& m, __m256i paint8) {
  Oct q{_mm256_setzero_si256(), _mm256_setzero_si256()};
  bool empty = true;
  if constexpr (kPaint) {
    if (!_mm256_testz_si256(paint8, paint8)) {
      // Without art the paint shows as it is (atop nothing leaves it).
      q = (p.artGroups[i / 8] | p.artGroups[(i + 7) / 8]) ? Atop(Split(Load(p.art + i)), Split(paint8)) : Split(paint8);
      empty = false;
    }
  }
  // On a painted car that is clean and dry here, the paint (if any) is all there is.
  if (!kPaint || (m.dirt | m.foam | m.wet) != 0) {
    const size_t tileAt = tileRow + static_cast<size_t>(p.looks.column[x]);
    // Each mask empty or full (m + 1 is 0 or 1, and so is the or of the three) under a full silhouette, and no
    // paint: the result is in a tile. A full mask is all ones, so its bit of the state is the mask's own bit.
    const uint64_t settled = (static_cast<uint64_t>(m.dirt) + 1) | (static_cast<uint64_t>(m.foam) + 1) |
                             (static_cast<uint64_t>(m.wet) + 1);
    if (empty && m.silhouette == -1 && settled <= 1 && p.looks.HasFull()) {
      const int64_t state = (m.dirt & 1) | (m.foam & 2) | (m.wet & 4);
      return state ? Load(p.looks.full[state] + tileAt) : _mm256_setzero_si256();
    }
    if (m.silhouette != 0) {
      const bool clip = m.silhouette != -1;
      const __m256i sPairs = clip ? MaskPairs(m.silhouette) : _mm256_setzero_si256();  // read only when clipping
      OverLook(p.looks.dirt + tileAt, clip, sPairs, m.dirt, q, empty);
      OverLook(p.looks.foam + tileAt, clip, sPairs, m.foam, q, empty);
      OverLook(p.looks.water + tileAt, clip, sPairs, m.wet, q, empty);
    }
  }
  if (empty) return _mm256_setzero_si256();
  const unsigned opaque =
      static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(q.ga, _mm256_set1_epi16(255)))) & 0xCCCCCCCCu;
  return opaque == 0xCCCCCCCCu ? Join(q) : Unpremultiply<!kPaint>(q);
}

// Stores eight pixels, of which only room (when below eight) lie inside the row.
inline void StoreOct(uint32_t* out, __m256i v, int room) {
  if (room >= 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
  } else {
    const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(room), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out), keep, v);
  }
}

template <bool kPaint>
__attribute__((always_inline)) inline void ComposeOcts(const LayerPlanes& p, int x, int y, int count) {
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
  const size_t tileRow = p.looks.rowStart[y];
  const bool washed = !kPaint || p.rowWashed[y] != 0;  // only a painted layer has clean rows worth skipping
  uint32_t* __restrict out = p.out;
  const __m256i strokeColourValue = _mm256_set1_epi32(static_cast<int>(p.strokeColour));
  const Oct strokeColour = Split(strokeColourValue);
  // Past the span the vectors recompose pixels of the same row, which leaves them as they were.
  for (int k = 0; k < count; k += 8) {
    __m256i paint8 = kPaint ? Load(p.paint + at + k) : _mm256_setzero_si256();
    if (kPaint && p.stroke) {
      if (const int64_t t = Load8(p.stroke + at + k)) paint8 = Lerp(paint8, strokeColourValue, strokeColour, t);
    }
    // A row without washing masks needs none read: empty masks under a full silhouette compose the same.
    const Masks8 m = washed ? LoadMasks(p, at + k) : Masks8{-1, 0, 0, 0};
    StoreOct(out + at + k, ComposeFrom<kPaint>(p, at + k, tileRow, x + k, m, paint8), p.width - x - k);
  }
}

// Eight 32-bit values saturated to bytes, in order, in the low 64 bits.
inline __m128i Bytes8(__m256i v) {
  const __m128i w = _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  return _mm_packus_epi16(w, w);
}

// One step of WashRow over the vector width of V (16 or 32 bytes): the masks updated in place, and the bits
// of the pixels inside the silhouette whose masks changed.
template <WashEffect kEffect, typename V>
unsigned WashStep(const uint8_t* cover, const uint8_t* silhouette, uint8_t* dirt, uint8_t* foam, uint8_t* wet) {
  const V b = V::Load(cover), nb = b.Not();
  V same = V::Ones();
  if constexpr (kEffect != WashEffect::Dry) {
    const V d = V::Load(dirt), nd = d.Min(nb);
    same = nd.Eq(d);
    nd.Store(dirt);
  }
  if constexpr (kEffect == WashEffect::Foam || kEffect == WashEffect::Spray) {
    const V f = V::Load(foam);
    const V nf = kEffect == WashEffect::Foam ? f.Max(b.AddSaturated(b)) : f.Min(nb);
    same = same.And(nf.Eq(f));
    nf.Store(foam);
  }
  if constexpr (kEffect != WashEffect::Foam) {
    const V w = V::Load(wet), nw = kEffect == WashEffect::Dry ? w.Min(nb) : w.Max(b);
    same = same.And(nw.Eq(w));
    nw.Store(wet);
  }
  return ~same.Or(V::Load(silhouette).Eq(V::Zero())).Bits();
}

struct Bytes16 {
  __m128i v;
  static Bytes16 Load(const uint8_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  static Bytes16 Ones() { return {_mm_set1_epi8(-1)}; }
  static Bytes16 Zero() { return {_mm_setzero_si128()}; }
  void Store(uint8_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  Bytes16 Not() const { return {_mm_xor_si128(v, _mm_set1_epi8(-1))}; }
  Bytes16 Min(Bytes16 o) const { return {_mm_min_epu8(v, o.v)}; }
  Bytes16 Max(Bytes16 o) const { return {_mm_max_epu8(v, o.v)}; }
  Bytes16 AddSaturated(Bytes16 o) const { return {_mm_adds_epu8(v, o.v)}; }
  Bytes16 Eq(Bytes16 o) const { return {_mm_cmpeq_epi8(v, o.v)}; }
  Bytes16 And(Bytes16 o) const { return {_mm_and_si128(v, o.v)}; }
  Bytes16 Or(Bytes16 o) const { return {_mm_or_si128(v, o.v)}; }
  unsigned Bits() const { return static_cast<unsigned>(_mm_movemask_epi8(v)) | 0xFFFF0000u; }  // ~ leaves 16 bits
  // v x o / 255 per byte, rounded.
  Bytes16 TimesDiv255(Bytes16 o) const {
    const __m256i t = Div255(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(v), _mm256_cvtepu8_epi16(o.v)));
    return {_mm_packus_epi16(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1))};
  }
};

struct Bytes32 {
  __m256i v;
  static Bytes32 Load(const uint8_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  static Bytes32 Ones() { return {_mm256_set1_epi8(-1)}; }
  static Bytes32 Zero() { return {_mm256_setzero_si256()}; }
  void Store(uint8_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  Bytes32 Not() const { return {_mm256_xor_si256(v, _mm256_set1_epi8(-1))}; }
  Bytes32 Min(Bytes32 o) const { return {_mm256_min_epu8(v, o.v)}; }
  Bytes32 Max(Bytes32 o) const { return {_mm256_max_epu8(v, o.v)}; }
  Bytes32 AddSaturated(Bytes32 o) const { return {_mm256_adds_epu8(v, o.v)}; }
  Bytes32 Eq(Bytes32 o) const { return {_mm256_cmpeq_epi8(v, o.v)}; }
  Bytes32 And(Bytes32 o) const { return {_mm256_and_si256(v, o.v)}; }
  Bytes32 Or(Bytes32 o) const { return {_mm256_or_si256(v, o.v)}; }
  unsigned Bits() const { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
  // v x o / 255 per byte, rounded (the unpacks and the pack work within each 128-bit half, so the order stays).
  Bytes32 TimesDiv255(Bytes32 o) const {
    const __m256i z = _mm256_setzero_si256();
    const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, z), _mm256_unpacklo_epi8(o.v, z)));
    const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, z), _mm256_unpackhi_epi8(o.v, z)));
    return {_mm256_packus_epi16(lo, hi)};
  }
};

template <WashEffect kEffect>
__attribute__((always_inline)) inline ChangedRange WashRowOf(const uint8_t* __restrict cover, const uint8_t* __restrict silhouette, uint8_t* __restrict dirt,
                       uint8_t* __restrict foam, uint8_t* __restrict wet, int count) {
  ChangedRange range = ChangedRange::Collecting(count);
  int k = 0;
  // Thirty-two pixels a step while more than sixteen are left, then one step of sixteen: never more than
  // kSpanPadding - 1 past count, as the 128-bit kernel.
  for (; k + 16 < count; k += 32) {
    range.Add(k, WashStep<kEffect, Bytes32>(cover + k, silhouette + k, dirt + k, foam + k, wet + k));
  }
  if (k < count) range.Add(k, WashStep<kEffect, Bytes16>(cover + k, silhouette + k, dirt + k, foam + k, wet + k));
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

namespace {

// One step of StrokeRow over the vector width of V: the stroke's coverage raised, and the bits of the pixels
// it raised.
template <typename V>
unsigned StrokeStep(const uint8_t* cover, const uint8_t* paintable, uint8_t* strokeCover) {
  const V c = V::Load(cover);
  if (c.Eq(V::Zero()).Bits() == ~0u) return 0;
  const V had = V::Load(strokeCover), raised = had.Max(c.TimesDiv255(V::Load(paintable)));
  raised.Store(strokeCover);
  return ~raised.Eq(had).Bits();
}

__attribute__((always_inline)) inline ChangedRange StrokeRowOf(const uint8_t* __restrict cover,
                                                                const uint8_t* __restrict paintable,
                                                                uint8_t* __restrict strokeCover, int count) {
  ChangedRange range = ChangedRange::Collecting(count);
  int k = 0;
  // As WashRowOf: thirty-two pixels a step, then one of sixteen.
  for (; k + 16 < count; k += 32) range.Add(k, StrokeStep<Bytes32>(cover + k, paintable + k, strokeCover + k));
  if (k < count) range.Add(k, StrokeStep<Bytes16>(cover + k, paintable + k, strokeCover + k));
  return range.Within(count);
}

__attribute__((always_inline)) inline bool CoverSpanOf(const SegmentBrush& b, int x0, int y, const RowSpan& s,
                                                        uint8_t* cover) {
  // As the 128-bit CoverSpan: every whole group of four pixels from k gets qx = (qx0 + k) + lane, the last pixels
  // of an edge qx0 + (k + lane); here two groups of four share a vector.
  const float qy = static_cast<float>(y) + 0.5f - b.ay;
  const __m256 dx = _mm256_set1_ps(b.dx), dy = _mm256_set1_ps(b.dy), inv = _mm256_set1_ps(b.invLength2);
  const __m256 vqy = _mm256_set1_ps(qy), qydy = _mm256_mul_ps(vqy, dy);
  const __m256 radius = _mm256_set1_ps(b.radius), edge = _mm256_set1_ps(b.edge), half = _mm256_set1_ps(0.5f);
  const __m256 zero = _mm256_setzero_ps(), oneF = _mm256_set1_ps(1.0f);
  const __m256 lanes = _mm256_set_ps(3, 2, 1, 0, 3, 2, 1, 0);
  auto falloff = [&](__m256 qx) {
    const __m256 t = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(qx, dx), qydy), inv), zero), oneF);
    const __m256 ex = _mm256_sub_ps(qx, _mm256_mul_ps(t, dx)), ey = _mm256_sub_ps(vqy, _mm256_mul_ps(t, dy));
    const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(radius, d), edge), half));
  };
  __m128i anyV = _mm_setzero_si128();
  auto edgePiece = [&](int from, int count) __attribute__((always_inline)) {
    const float qx0 = static_cast<float>(x0 + from) + 0.5f - b.ax;
    uint8_t* c = cover + from;
    int k = 0;
    // The offsets k and k + 4 of the two groups as floats (whole numbers, so stepping them by 8 is exact and
    // qx0 + offset rounds as qx0 + static_cast<float>(k) does).
    __m256 offsets = _mm256_set_ps(4, 4, 4, 4, 0, 0, 0, 0);
    const __m256 vqx0 = _mm256_set1_ps(qx0), eight = _mm256_set1_ps(8.0f);
    for (; k + 8 <= count; k += 8, offsets = _mm256_add_ps(offsets, eight)) {
      const __m128i v = Bytes8(falloff(_mm256_add_ps(_mm256_add_ps(vqx0, offsets), lanes)));
      anyV = _mm_or_si128(anyV, v);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(c + k), v);
    }
    if (k < count) {
      // At most seven pixels left: a whole group of four if there is one, then the last ones.
      const int rest = count - k;
      const __m128 group = _mm_add_ps(_mm_set1_ps(qx0 + static_cast<float>(k)), _mm_set_ps(3, 2, 1, 0));
      const int tailAt = rest >= 4 ? k + 4 : k;
      const __m128 single = _mm_add_ps(_mm_set1_ps(qx0), _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(tailAt), _mm_set_epi32(3, 2, 1, 0))));
      const __m256 qx = rest >= 4 ? _mm256_set_m128(single, group) : _mm256_set_m128(single, single);
      // All eight bytes are stored: what lies past the piece is rewritten by the next piece or is padding.
      int64_t w;
      const __m128i v = Bytes8(falloff(qx));
      std::memcpy(&w, &v, 8);
      std::memcpy(c + k, &w, 8);
      anyV = _mm_or_si128(anyV, _mm_cvtsi64_si128(w & static_cast<int64_t>(~0ull >> (8 * (8 - rest)))));
    }
  };
  edgePiece(s.k0, s.in0 - s.k0);
  bool any = !_mm_testz_si128(anyV, anyV);
  // The solid middle in whole vectors: what they write past it is rewritten by the right edge or is padding.
  if (s.in1 > s.in0) {
    for (int k = s.in0; k < s.in1; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + k), _mm_set1_epi8(-1));
    any = true;
  }
  edgePiece(s.in1, s.k1 - s.in1);
  any |= !_mm_testz_si128(anyV, anyV);
  static_assert(kSpanPadding == 16, "the padding is cleared with one vector");
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + s.k1), _mm_setzero_si128());
  return any;
}

// The rows of a segment, with the kernels inlined so that their constants are set up once per segment and no
// call is made per row. kPainting: the brush paints (else it washes with kEffect); kPaint: the layer has paint.
template <bool kPainting, WashEffect kEffect, bool kPaint>
PixelRect SegmentRows(const SegmentBrush& brushIn, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                      const SegmentWork& work, const LayerPlanes& planesIn, uint8_t* cover) {
  // Local copies: the stores to the planes cannot change them, so they stay in registers.
  const SegmentBrush brush = brushIn;
  const LayerPlanes p = planesIn;
  // Three passes over the rows, each with its own constants in registers: the coverage of every row into its own
  // part of the buffer, then the masks or the paint under it, then the composition. The coverage's stores have
  // thus left the store queue before the masks' wide loads (which span several of them) read it.
  const size_t stride = static_cast<size_t>(rowStride);
  for (int r = 0; r < rows; ++r) {
    if (!spans[r].Empty() && !CoverSpanOf(brush, x0, y0 + r, spans[r], cover + r * stride)) spans[r] = RowSpan{};
  }
  for (int r = 0; r < rows; ++r) {
    const RowSpan span = spans[r];
    if (span.Empty()) continue;
    const int y = y0 + r;
    const uint8_t* rowCover = cover + r * stride;
    const int x = x0 + span.k0, count = span.k1 - span.k0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
    ChangedRange range;
    if constexpr (kPainting) {
      range = StrokeRowOf(rowCover + span.k0, work.paintable + at, work.strokeCover + at, count);
    } else {
      range = WashRowOf<kEffect>(rowCover + span.k0, p.silhouette + at, p.dirt + at, p.foam + at, p.wet + at, count);
    }
    // The row's span is done with: it keeps what changed, in canvas x.
    spans[r] = range.first < range.last ? RowSpan{x + range.first, 0, 0, x + range.last} : RowSpan{};
  }
  // The changed rectangle from the rows' extremes (a union per row would test both rectangles for emptiness).
  int left = p.width, right = 0, first = rows, last = -1;
  for (int r = 0; r < rows; ++r) {
    const RowSpan done = spans[r];
    if (done.Empty()) continue;
    ComposeOcts<kPaint>(p, done.k0, y0 + r, done.k1 - done.k0);
    left = done.k0 < left ? done.k0 : left;
    right = done.k1 > right ? done.k1 : right;
    first = r < first ? r : first;
    last = r;
  }
  return last < 0 ? PixelRect{} : PixelRect{left, y0 + first, right, y0 + last + 1};
}

template <WashEffect kEffect>
PixelRect WashingRows(const SegmentBrush& brush, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                      const SegmentWork& work, const LayerPlanes& p, uint8_t* cover) {
  return p.paint ? SegmentRows<false, kEffect, true>(brush, spans, x0, y0, rows, rowStride, work, p, cover)
                 : SegmentRows<false, kEffect, false>(brush, spans, x0, y0, rows, rowStride, work, p, cover);
}

}  // namespace

void BakeStroke(uint32_t* paint, uint8_t* strokeCover, uint32_t colourValue, int count) {
  const __m256i colour8 = _mm256_set1_epi32(static_cast<int>(colourValue));
  const Oct colour = Split(colour8);
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    if (const int64_t t = Load8(strokeCover + k)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(paint + k), Lerp(Load(paint + k), colour8, colour, t));
      std::memset(strokeCover + k, 0, 8);
    }
  }
  if (k < count) {
    // The last pixels, fewer than eight; the stroke bytes past them are read as zero, so those lanes stay.
    const int rest = count - k;
    int64_t t = 0;
    std::memcpy(&t, strokeCover + k, static_cast<size_t>(rest));
    if (t) {
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
      const __m256i old = _mm256_maskload_epi32(reinterpret_cast<const int*>(paint + k), inside);
      StoreOct(paint + k, Lerp(old, colour8, colour, t), rest);
      std::memset(strokeCover + k, 0, static_cast<size_t>(rest));
    }
  }
}

PixelRect ApplySegmentRows(const SegmentBrush& brush, RowSpan* spans, int x0, int y0, int rows, int rowStride,
                           const SegmentWork& work, const LayerPlanes& p, uint8_t* cover) {
  const int w = rowStride;
  if (work.paint) return SegmentRows<true, WashEffect::Foam, true>(brush, spans, x0, y0, rows, w, work, p, cover);
  switch (work.effect) {
    case WashEffect::Foam: return WashingRows<WashEffect::Foam>(brush, spans, x0, y0, rows, w, work, p, cover);
    case WashEffect::Scrub: return WashingRows<WashEffect::Scrub>(brush, spans, x0, y0, rows, w, work, p, cover);
    case WashEffect::Spray: return WashingRows<WashEffect::Spray>(brush, spans, x0, y0, rows, w, work, p, cover);
    case WashEffect::Dry: return WashingRows<WashEffect::Dry>(brush, spans, x0, y0, rows, w, work, p, cover);
  }
  return {};
}

namespace {

constexpr float kInf = __builtin_inff();

inline __m256 Select(__m256 mask, __m256 yes, __m256 no) { return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no)); }
inline __m256 Ge(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_GE_OS); }
inline __m256 Gt(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
inline __m256 Le(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
inline __m256 Lt(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }

// RowIntervals of PixelSpans.cpp for eight rows, with the same operations in the same order.
inline void RowIntervals8(const SegmentBrush& b, __m256 qy, float r, __m256& lo, __m256& hi) {
  const __m256 inf = _mm256_set1_ps(kInf), minusInf = _mm256_set1_ps(-kInf);
  lo = inf;
  hi = minusInf;
  const __m256 rr = _mm256_set1_ps(r * r);
  auto merge = [&](__m256 ok, __m256 candLo, __m256 candHi) {
    lo = Select(ok, _mm256_min_ps(candLo, lo), lo);
    hi = Select(ok, _mm256_max_ps(candHi, hi), hi);
  };
  auto circle = [&](float cx, float cy) {
    const __m256 d = _mm256_sub_ps(qy, _mm256_set1_ps(cy));
    const __m256 h2 = _mm256_sub_ps(rr, _mm256_mul_ps(d, d));
    const __m256 ok = Ge(h2, _mm256_setzero_ps());
    const __m256 h = _mm256_sqrt_ps(_mm256_and_ps(ok, h2));
    merge(ok, _mm256_sub_ps(_mm256_set1_ps(cx), h), _mm256_add_ps(_mm256_set1_ps(cx), h));
  };
  circle(0.0f, 0.0f);
  circle(b.dx, b.dy);
  if (b.length > 0.0f) {
    const __m256 ux = _mm256_set1_ps(b.ux), uy = _mm256_set1_ps(b.uy), length = _mm256_set1_ps(b.length);
    const __m256 signBit = _mm256_set1_ps(-0.0f), vr = _mm256_set1_ps(r);
    const __m256 qyuy = _mm256_mul_ps(qy, uy), qyux = _mm256_mul_ps(qy, ux);
    __m256 alongLo = minusInf, alongHi = inf, acrossLo = minusInf, acrossHi = inf;
    if (__builtin_fabsf(b.ux) > 1e-6f) {
      const __m256 s0 = _mm256_div_ps(_mm256_mul_ps(_mm256_xor_ps(qy, signBit), uy), ux);
      const __m256 s1 = _mm256_div_ps(_mm256_sub_ps(length, qyuy), ux);
      alongLo = _mm256_min_ps(s1, s0);
      alongHi = _mm256_max_ps(s1, s0);
    } else {
      alongLo = Select(_mm256_or_ps(Lt(qyuy, _mm256_setzero_ps()), Gt(qyuy, length)), inf, minusInf);
    }
    if (__builtin_fabsf(b.uy) > 1e-6f) {
      const __m256 c0 = _mm256_div_ps(_mm256_sub_ps(qyux, vr), uy), c1 = _mm256_div_ps(_mm256_add_ps(qyux, vr), uy);
      acrossLo = _mm256_min_ps(c1, c0);
      acrossHi = _mm256_max_ps(c1, c0);
    } else {
      acrossLo = Select(Ge(_mm256_andnot_ps(signBit, qyux), vr), inf, minusInf);
    }
    const __m256 bandLo = _mm256_max_ps(acrossLo, alongLo), bandHi = _mm256_min_ps(acrossHi, alongHi);
    merge(Le(bandLo, bandHi), bandLo, bandHi);
  }
}

// SweptRowSpans for eight rows from y (rows past the segment's are computed too, harmlessly), into out[0..8).
inline void SpansOf8(const SegmentBrush& b, int x0, int y, int count, const CoveredGround* covered, RowSpan* out) {
  const __m256 qy = _mm256_sub_ps(
      _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(y), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0))),
                    _mm256_set1_ps(0.5f)),
      _mm256_set1_ps(b.ay));
  __m256 lo, hi, coreLo = _mm256_set1_ps(kInf), coreHi = _mm256_set1_ps(-kInf);
  RowIntervals8(b, qy, b.radius, lo, hi);
  if (b.core > 1.0f) RowIntervals8(b, qy, b.core, coreLo, coreHi);

  // SpansOf4 of PixelSpans.cpp on eight rows (floor and ceil are exact, so the rounding instructions agree).
  const float qx0 = static_cast<float>(x0) + 0.5f - b.ax;
  const __m256 q = _mm256_set1_ps(qx0), top = _mm256_set1_ps(static_cast<float>(count)), zero = _mm256_setzero_ps();
  const __m256 near0 = _mm256_set1_ps(-4.0f), near1 = _mm256_set1_ps(static_cast<float>(count) + 4.0f);
  const __m256 one = _mm256_set1_ps(1.0f);
  auto pre = [&](__m256 v) { return _mm256_min_ps(_mm256_max_ps(_mm256_sub_ps(v, q), near0), near1); };
  auto clamp = [&](__m256 v) { return _mm256_min_ps(_mm256_max_ps(v, zero), top); };
  const __m256 hit = Le(lo, hi), coreHit = Le(coreLo, coreHi);
  const __m256 fk0 = clamp(_mm256_floor_ps(pre(lo)));
  const __m256 fk1 = clamp(_mm256_add_ps(_mm256_ceil_ps(pre(hi)), one));
  const __m256 valid = _mm256_and_ps(hit, Lt(fk0, fk1));
  const __m256 ci0 = _mm256_max_ps(fk0, clamp(_mm256_add_ps(_mm256_ceil_ps(pre(coreLo)), one)));
  const __m256 ci1 = _mm256_min_ps(fk1, clamp(_mm256_floor_ps(pre(coreHi))));
  const __m256 middle = _mm256_and_ps(coreHit, Lt(ci0, ci1));
  __m256i k0 = _mm256_cvttps_epi32(fk0), k1 = _mm256_cvttps_epi32(fk1);
  __m256i in0 = _mm256_cvttps_epi32(Select(middle, ci0, fk1));
  __m256i in1 = _mm256_cvttps_epi32(Select(middle, ci1, fk1));
  const __m256i three = _mm256_set1_epi32(7), notThree = _mm256_set1_epi32(~7);
  in0 = _mm256_min_epi32(_mm256_add_epi32(k0, _mm256_and_si256(_mm256_add_epi32(_mm256_sub_epi32(in0, k0), three), notThree)), k1);
  in1 = _mm256_max_epi32(_mm256_sub_epi32(k1, _mm256_and_si256(_mm256_add_epi32(_mm256_sub_epi32(k1, in1), three), notThree)), in0);
  __m256i keep = _mm256_castps_si256(valid);
  k0 = _mm256_and_si256(keep, k0);
  in0 = _mm256_and_si256(keep, in0);
  in1 = _mm256_and_si256(keep, in1);
  k1 = _mm256_and_si256(keep, k1);

  if (covered) {
    // AheadOfStart of PixelSpans.cpp, lane by lane.
    const CoveredGround& g = *covered;
    const __m256i nonEmpty = _mm256_cmpgt_epi32(k1, k0);
    __m256i a = k0, bEnd = k1, gone = _mm256_setzero_si256();
    const __m256 low = _mm256_sub_ps(_mm256_cvtepi32_ps(k0), _mm256_set1_ps(4.0f));
    const __m256 high = _mm256_add_ps(_mm256_cvtepi32_ps(k1), _mm256_set1_ps(4.0f));
    const __m256 c = q;
    auto cut = [&] {
      const __m256 v = _mm256_sub_ps(_mm256_mul_ps(_mm256_xor_ps(qy, _mm256_set1_ps(-0.0f)), _mm256_set1_ps(g.slope)), c);
      return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v, low), high));
    };
    if (g.ux > 1e-3f) {
      a = _mm256_max_epi32(a, _mm256_sub_epi32(cut(), _mm256_set1_epi32(2)));
    } else if (g.ux < -1e-3f) {
      bEnd = _mm256_min_epi32(bEnd, _mm256_add_epi32(cut(), _mm256_set1_epi32(3)));
    } else if (g.dot) {
      gone = _mm256_set1_epi32(-1);
    } else {
      const __m256 absLow = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_add_ps(c, low));
      const __m256 absHigh = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_add_ps(c, high));
      const __m256 limit = _mm256_sub_ps(_mm256_set1_ps(-1.0f), _mm256_mul_ps(_mm256_set1_ps(1e-3f), _mm256_max_ps(absHigh, absLow)));
      gone = _mm256_castps_si256(Lt(_mm256_mul_ps(qy, _mm256_set1_ps(g.uy)), limit));
    }
    gone = _mm256_or_si256(gone, _mm256_xor_si256(_mm256_cmpgt_epi32(bEnd, a), _mm256_set1_epi32(-1)));  // a >= b
    const __m256i m0 = _mm256_max_epi32(in0, a), m1 = _mm256_min_epi32(in1, bEnd);
    const __m256i mid = _mm256_cmpgt_epi32(m1, m0);
    const __m256i pin0 = _mm256_blendv_epi8(bEnd, m0, mid), pin1 = _mm256_blendv_epi8(bEnd, m1, mid);
    // Cut lanes: (a, in0, in1, b), or all zero when gone; empty lanes stay as they were.
    const __m256i cutLane = _mm256_andnot_si256(gone, _mm256_set1_epi32(-1));
    auto pick = [&](__m256i cutValue, __m256i original) {
      return _mm256_blendv_epi8(original, _mm256_and_si256(cutLane, cutValue), nonEmpty);
    };
    k0 = pick(a, k0);
    in0 = pick(pin0, in0);
    in1 = pick(pin1, in1);
    k1 = pick(bEnd, k1);
  }
  // Transposed into rows of (k0, in0, in1, k1).
  const __m256i ab0 = _mm256_unpacklo_epi32(k0, in0), ab1 = _mm256_unpackhi_epi32(k0, in0);
  const __m256i cd0 = _mm256_unpacklo_epi32(in1, k1), cd1 = _mm256_unpackhi_epi32(in1, k1);
  const __m256i r0 = _mm256_unpacklo_epi64(ab0, cd0), r1 = _mm256_unpackhi_epi64(ab0, cd0);
  const __m256i r2 = _mm256_unpacklo_epi64(ab1, cd1), r3 = _mm256_unpackhi_epi64(ab1, cd1);
  static_assert(sizeof(RowSpan) == 16);
  auto store = [&](int row, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out + row), v); };
  store(0, _mm256_castsi256_si128(r0));
  store(1, _mm256_castsi256_si128(r1));
  store(2, _mm256_castsi256_si128(r2));
  store(3, _mm256_castsi256_si128(r3));
  store(4, _mm256_extracti128_si256(r0, 1));
  store(5, _mm256_extracti128_si256(r1, 1));
  store(6, _mm256_extracti128_si256(r2, 1));
  store(7, _mm256_extracti128_si256(r3, 1));
}

}  // namespace

void SweptRowSpans(const SegmentBrush& brushIn, int x0, int y0, int rows, int count, RowSpan* spans,
                   const CoveredGround* covered) {
  const SegmentBrush b = brushIn;
  int r = 0;
  for (; r + 8 <= rows; r += 8) SpansOf8(b, x0, y0 + r, count, covered, spans + r);
  if (r < rows) {
    RowSpan last[8];
    SpansOf8(b, x0, y0 + r, count, covered, last);
    std::memcpy(spans + r, last, static_cast<size_t>(rows - r) * sizeof(RowSpan));
  }
}

void ComposeSpan(const LayerPlanes& p, int x, int y, int count) {
  if (p.paint) {
    ComposeOcts<true>(p, x, y, count);
  } else {
    ComposeOcts<false>(p, x, y, count);
  }
}

}  // namespace plugins::drawing::avx2

#pragma GCC pop_options

namespace plugins::drawing::avx2 {

const bool kAvailable = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace plugins::drawing::avx2

#endif
