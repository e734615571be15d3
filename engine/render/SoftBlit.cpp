#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::softblit {
namespace {

// RGBA32 bytes read as a little-endian word are 0xAABBGGRR; the target wants 0x..RRGGBB.
inline uint32_t SwapRB(uint32_t p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// x / 255 rounded down, for 0 <= x <= 65534 (every product of two bytes).
inline uint32_t Div255(uint32_t x) { return (x + (x >> 8) + 1) >> 8; }

inline uint32_t MixPixelAlpha(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((s >> shift & 0xFF) * a >> 8) + ((d >> shift & 0xFF) * (255 - a) >> 8)) << shift;
  return out | (d & 0xFF000000u);
}

// Source channels already multiplied by their alpha `a`.
inline uint32_t MixPremultiplied(uint32_t sPremul, uint32_t a, uint32_t d) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((sPremul >> shift) & 0xFF) + Div255((255 - a) * (d >> shift & 0xFF))) << shift;
  return out | (d & 0xFF000000u);
}

inline uint32_t Premultiply(uint32_t s, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= Div255((s >> shift & 0xFF) * a) << shift;
  return out;
}

#if defined(__SSE2__)
inline __m128i SwapRB4(__m128i p) {
  const __m128i ag = _mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
  const __m128i rb = _mm_and_si128(p, _mm_set1_epi32(0x00FF00FF));
  return _mm_or_si128(ag, _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
}

// Each 16-bit lane x / 255 rounded down (x <= 65534).
inline __m128i Div255x8(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), _mm_set1_epi16(1)), 8);
}

// The alpha lane of each pixel copied into its four lanes (two pixels of 16-bit lanes).
inline __m128i SpreadAlpha(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// s·a / 256 + d·(255 − a) / 256 per channel (each product fits a 16-bit lane).
inline __m128i MixHalf(__m128i s16, __m128i d16) {
  const __m128i a = SpreadAlpha(s16);
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, inv), 8));
}

inline __m128i MixPremultipliedHalf(__m128i sPremul16, __m128i a16, __m128i d16) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a16);
  return _mm_add_epi16(sPremul16, Div255x8(_mm_mullo_epi16(inv, d16)));
}
#endif

}  // namespace

void CopyRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), SwapRB4(s));
    }
#endif
    for (; x < w; ++x) Store(dst + x * 4, SwapRB(Load(src + x * 4)));
  }
}

void BlendRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= w; x += 4) {
      const __m128i s = SwapRB4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4)));
      const __m128i alpha = _mm_and_si128(s, alphaMask);
      const __m128i full = _mm_cmpeq_epi32(alpha, alphaMask);
      const int fullBits = _mm_movemask_epi8(full);
      if (fullBits == 0xFFFF) {  // the solid middle of most pictures
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), s);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // the clear rim
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x * 4));
      const __m128i lo = MixHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = MixHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      const __m128i mixed = _mm_packus_epi16(lo, hi);
      // Alpha 255 replaces and alpha 0 leaves the target, where the sum would lose a step.
      const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
      const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
      const __m128i out = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, kept));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), out);
    }
#endif
    for (; x < w; ++x) Store(dst + x * 4, MixPixelAlpha(SwapRB(Load(src + x * 4)), Load(dst + x * 4)));
  }
}

void BlendRgbaModulated(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint8_t alphaMod) {
  const uint32_t m = alphaMod;
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set1_epi16(static_cast<short>(m));
    for (; x + 4 <= w; x += 4) {
      const __m128i s = SwapRB4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4)));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x * 4));
      __m128i halves[2];
      for (int k = 0; k < 2; ++k) {
        const __m128i s16 = k == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
        const __m128i d16 = k == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
        const __m128i a = Div255x8(_mm_mullo_epi16(SpreadAlpha(s16), mod));
        halves[k] = MixPremultipliedHalf(Div255x8(_mm_mullo_epi16(s16, a)), a, d16);
      }
      // The alpha lane is mixed along; the target ignores it.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), _mm_packus_epi16(halves[0], halves[1]));
    }
#endif
    for (; x < w; ++x) {
      const uint32_t s = SwapRB(Load(src + x * 4));
      const uint32_t a = Div255((s >> 24) * m);
      Store(dst + x * 4, MixPremultiplied(Premultiply(s, a), a, Load(dst + x * 4)));
    }
  }
}

void FillBlend(uint8_t* dst, int dstPitch, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint32_t colour = Premultiply(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b, a);
  for (int y = 0; y < h; ++y, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i a16 = _mm_set1_epi16(a);
    for (; x + 4 <= w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x * 4));
      const __m128i lo = MixPremultipliedHalf(c16, a16, _mm_unpacklo_epi8(d, zero));
      const __m128i hi = MixPremultipliedHalf(c16, a16, _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) Store(dst + x * 4, MixPremultiplied(colour, a, Load(dst + x * 4)));
  }
}

namespace {

// Positions carry one bit of fraction, so that sampling starts at the middle of a pixel.
constexpr int kFixedBits = 1;

int64_t Cross(const TrianglePoint& a, const TrianglePoint& b, int64_t cx, int64_t cy) {
  return static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(const TrianglePoint& a, const TrianglePoint& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// n / d rounded towards zero, kept up to date as n grows by a fixed step: a quotient and a
// remainder in [0, d) stand in for the division at every pixel.
class SteppedQuotient {
public:
  SteppedQuotient(int64_t n, int64_t step, int64_t d) : m_d(d) {
    Split(n, m_q, m_r);
    Split(step, m_stepQ, m_stepR);
  }
  int64_t value() const { return m_q + (m_q < 0 && m_r != 0 ? 1 : 0); }
  void Step() {
    m_q += m_stepQ;
    m_r += m_stepR;
    if (m_r >= m_d) {
      m_r -= m_d;
      ++m_q;
    }
  }

private:
  void Split(int64_t n, int64_t& q, int64_t& r) const {
    q = n / m_d;
    r = n % m_d;
    if (r < 0) {
      r += m_d;
      --q;
    }
  }
  int64_t m_d, m_q = 0, m_r = 0, m_stepQ = 0, m_stepR = 0;
};

// One texel (RGBA32 word) multiplied by the triangle's colour and blended onto a target pixel,
// rounded as SDL's generic blitter.
inline void Shade(uint8_t* p, uint32_t texel, uint32_t modR, uint32_t modG, uint32_t modB, uint32_t modA) {
  uint32_t a = texel >> 24;
  const bool plain = (modR & modG & modB & modA) == 255;
  if (a == 255 && plain) {  // the solid body of the picture
    Store(p, SwapRB(texel));
    return;
  }
  uint32_t r = texel & 0xFF, g = texel >> 8 & 0xFF, b = texel >> 16 & 0xFF;
  if (!plain) {
    r = r * modR / 255;
    g = g * modG / 255;
    b = b * modB / 255;
    a = a * modA / 255;
  }
  if (a == 0) return;  // the sum below would leave the pixel as it is
  if (a < 255) {
    r = r * a / 255 + (255 - a) * p[2] / 255;
    g = g * a / 255 + (255 - a) * p[1] / 255;
    b = b * a / 255 + (255 - a) * p[0] / 255;
  }
  p[0] = static_cast<uint8_t>(b);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(r);
}

// Where a run of an untinted triangle samples the picture: the texel's byte offset and the
// remainders of both texel coordinates, stepped one pixel at a time. The carries are taken without
// branches: on a turned picture they come at no predictable rhythm.
struct TexelWalk {
  int32_t ur, vr, area;
  int32_t uRest, vRest;  // per-pixel steps of the remainders, in [0, area)
  ptrdiff_t offset, wholeStep, pitch;

  ptrdiff_t Next() {
    const ptrdiff_t at = offset;
    ur += uRest;
    const int32_t uc = ur >= area;
    ur -= uc * area;
    vr += vRest;
    const int32_t vc = vr >= area;
    vr -= vc * area;
    offset += wholeStep + uc * 4 + static_cast<ptrdiff_t>(vc) * pitch;
    return at;
  }
};

#if defined(__SSE2__)
// Blends four RGBA32 texels onto four target pixels as Shade does for an untinted triangle.
inline void BlendFour(uint8_t* p, __m128i texels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i s = SwapRB4(texels);
  const __m128i alpha = _mm_and_si128(s, alphaMask);
  const __m128i full = _mm_cmpeq_epi32(alpha, alphaMask);
  if (_mm_movemask_epi8(full) == 0xFFFF) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // s·a / 255 + d·(255 − a) / 255 is exact at both ends too: 255 gives s, 0 gives d.
  auto mix = [](__m128i s16, __m128i d16) {
    const __m128i a = SpreadAlpha(s16);
    return _mm_add_epi16(Div255x8(_mm_mullo_epi16(s16, a)),
                         Div255x8(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d16)));
  };
  const __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  // A solid texel is stored whole; a blended one keeps the target's fourth byte.
  const __m128i kept = _mm_or_si128(_mm_andnot_si128(alphaMask, mixed), _mm_and_si128(alphaMask, d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, kept)));
}

// Blends the first pixels of a run of `count`, four at a time, with four walks side by side (one
// per lane, each stepping four pixels), so that no pixel waits for the carries of the one before.
// Returns how many it did and leaves `walk` at the next pixel. Offsets inside the picture must fit
// 32 bits.
inline int64_t BlendTexelRun(const uint8_t* src, uint8_t* p, int64_t count, TexelWalk& walk) {
  if (count < 8) return 0;
  alignas(16) int32_t ur[4], vr[4], offset[4];
  for (int k = 0; k < 4; ++k) {
    ur[k] = walk.ur;
    vr[k] = walk.vr;
    offset[k] = static_cast<int32_t>(walk.Next());
  }
  // Four pixels' step, as whole texels (a byte offset) and remainders in [0, area).
  int32_t uRest4 = walk.uRest * 4, vRest4 = walk.vRest * 4;
  ptrdiff_t wholeStep4 = walk.wholeStep * 4;
  for (; uRest4 >= walk.area; uRest4 -= walk.area) wholeStep4 += 4;
  for (; vRest4 >= walk.area; vRest4 -= walk.area) wholeStep4 += walk.pitch;
  const __m128i area = _mm_set1_epi32(walk.area), areaLess1 = _mm_set1_epi32(walk.area - 1);
  const __m128i uStep = _mm_set1_epi32(uRest4), vStep = _mm_set1_epi32(vRest4);
  const __m128i whole = _mm_set1_epi32(static_cast<int32_t>(wholeStep4));
  const __m128i uCarry = _mm_set1_epi32(4), vCarry = _mm_set1_epi32(static_cast<int32_t>(walk.pitch));
  __m128i u = _mm_load_si128(reinterpret_cast<const __m128i*>(ur));
  __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(vr));
  __m128i off = _mm_load_si128(reinterpret_cast<const __m128i*>(offset));
  int64_t t = 0;
  for (; t + 4 <= count; t += 4, p += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(offset), off);
    BlendFour(p, _mm_set_epi32(static_cast<int>(Load(src + offset[3])), static_cast<int>(Load(src + offset[2])),
                               static_cast<int>(Load(src + offset[1])), static_cast<int>(Load(src + offset[0]))));
    u = _mm_add_epi32(u, uStep);
    v = _mm_add_epi32(v, vStep);
    const __m128i uc = _mm_cmpgt_epi32(u, areaLess1), vc = _mm_cmpgt_epi32(v, areaLess1);
    u = _mm_sub_epi32(u, _mm_and_si128(uc, area));
    v = _mm_sub_epi32(v, _mm_and_si128(vc, area));
    off = _mm_add_epi32(_mm_add_epi32(off, whole), _mm_add_epi32(_mm_and_si128(uc, uCarry), _mm_and_si128(vc, vCarry)));
  }
  // The first lane stands at pixel t now.
  _mm_store_si128(reinterpret_cast<__m128i*>(ur), u);
  _mm_store_si128(reinterpret_cast<__m128i*>(vr), v);
  _mm_store_si128(reinterpret_cast<__m128i*>(offset), off);
  walk.ur = ur[0];
  walk.vr = vr[0];
  walk.offset = offset[0];
  return t;
}
#endif

}  // namespace

void BlendTriangle(const uint8_t* src, int srcPitch, int srcW, int srcH, const TrianglePoint uvIn[3],
                   const TrianglePoint dstIn[3], uint8_t* target, int targetPitch, const int clip[4],
                   const uint8_t rgba[4]) {
  TrianglePoint d[3], s[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = {dstIn[i].x * (1 << kFixedBits), dstIn[i].y * (1 << kFixedBits)};
    s[i] = uvIn[i];
  }
  int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  // The bounding box in whole pixels, clipped.
  const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  int bx0 = minX >> kFixedBits, by0 = minY >> kFixedBits;
  int bx1 = bx0 + ((maxX - minX) >> kFixedBits), by1 = by0 + ((maxY - minY) >> kFixedBits);
  bx0 = std::max(bx0, clip[0]);
  by0 = std::max(by0, clip[1]);
  bx1 = std::min(bx1, clip[2]);
  by1 = std::min(by1, clip[3]);
  if (bx1 <= bx0 || by1 <= by0) return;
  // Interpolation reaches the largest texel coordinate itself, so that one is pulled in by one.
  {
    const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
    const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
    for (TrianglePoint& p : s) {
      if (sMaxX > sMinX && p.x == sMaxX) --p.x;
      if (sMaxY > sMinY && p.y == sMaxY) --p.y;
    }
  }
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;
  area = area < 0 ? -area : area;
  const int64_t step = 1 << kFixedBits;
  // Edge functions and their steps per pixel in x and y.
  const int64_t e0x = sign * (d[1].y - d[2].y) * step, e1x = sign * (d[2].y - d[0].y) * step;
  const int64_t e2x = sign * (d[0].y - d[1].y) * step;
  const int64_t e0y = sign * (d[2].x - d[1].x) * step, e1y = sign * (d[0].x - d[2].x) * step;
  const int64_t e2y = sign * (d[1].x - d[0].x) * step;
  const int64_t px = (static_cast<int64_t>(bx0) << kFixedBits) + step / 2;
  const int64_t py = (static_cast<int64_t>(by0) << kFixedBits) + step / 2;
  int64_t w0Row = sign * Cross(d[1], d[2], px, py), w1Row = sign * Cross(d[2], d[0], px, py);
  int64_t w2Row = sign * Cross(d[0], d[1], px, py);
  const int64_t bias0 = IsTopLeft(d[1], d[2], clockwise) ? 0 : -1;
  const int64_t bias1 = IsTopLeft(d[2], d[0], clockwise) ? 0 : -1;
  const int64_t bias2 = IsTopLeft(d[0], d[1], clockwise) ? 0 : -1;
  const int64_t u20 = s[0].x - s[2].x, u21 = s[1].x - s[2].x, v20 = s[0].y - s[2].y, v21 = s[1].y - s[2].y;
  const int64_t uBase = static_cast<int64_t>(s[2].x) * area, vBase = static_cast<int64_t>(s[2].y) * area;
  const uint32_t modR = rgba[0], modG = rgba[1], modB = rgba[2], modA = rgba[3];
  const bool plain = (modR & modG & modB & modA) == 255;
  const int64_t width = bx1 - bx0;
  const int64_t uStep = e0x * u20 + e1x * u21, vStep = e0x * v20 + e1x * v21;
  // The per-pixel steps of the texel coordinates as whole texels and a remainder in [0, area),
  // worked out once for the triangle.
  const bool fastSteps = area < (int64_t{1} << 29);
  // The four-lane walk keeps texel offsets in 32 bits (past the run's end they wrap unread).
  [[maybe_unused]] const bool narrowOffsets = static_cast<int64_t>(srcPitch) * srcH < (int64_t{1} << 31);
  int32_t usq = 0, usr = 0, vsq = 0, vsr = 0;
  if (fastSteps) {
    auto split = [&](int64_t n, int32_t& q, int32_t& r) {
      int64_t whole = n / area, rest = n % area;
      if (rest < 0) {
        rest += area;
        --whole;
      }
      q = static_cast<int32_t>(whole);
      r = static_cast<int32_t>(rest);
    };
    split(uStep, usq, usr);
    split(vStep, vsq, vsr);
  }
  for (int y = by0; y < by1; ++y, w0Row += e0y, w1Row += e1y, w2Row += e2y) {
    // The run of pixels inside all three edges, worked out per row rather than tested per pixel.
    int64_t first = 0, last = width - 1;
    auto limit = [&](int64_t w, int64_t bias, int64_t ex) {
      const int64_t base = w + bias;  // inside where base + t·ex >= 0
      if (ex > 0) first = std::max(first, base >= 0 ? 0 : (-base + ex - 1) / ex);
      else if (ex < 0) last = std::min(last, base < 0 ? -1 : base / -ex);
      else if (base < 0) last = -1;
    };
    limit(w0Row, bias0, e0x);
    limit(w1Row, bias1, e1x);
    limit(w2Row, bias2, e2x);
    if (first > last) continue;
    const int64_t w0 = w0Row + first * e0x, w1 = w1Row + first * e1x;
    const int64_t nu = w0 * u20 + w1 * u21 + uBase, nv = w0 * v20 + w1 * v21 + vBase;
    uint8_t* p = target + static_cast<ptrdiff_t>(y) * targetPitch + (bx0 + first) * 4;  // B, G, R, X
    const int64_t run = last - first;
    // The texel coordinates move linearly along the run: when both ends lie inside the picture,
    // so does every pixel between, and neither clamping nor rounding towards zero is needed.
    auto inside = [&](int64_t n, int64_t size) { return n >= 0 && n < size * area; };
    if (fastSteps && inside(nu, srcW) && inside(nu + run * uStep, srcW) && inside(nv, srcH) &&
        inside(nv + run * vStep, srcH)) {
      TexelWalk walk{static_cast<int32_t>(nu % area),
                     static_cast<int32_t>(nv % area),
                     static_cast<int32_t>(area),
                     usr,
                     vsr,
                     static_cast<ptrdiff_t>(nv / area) * srcPitch + static_cast<ptrdiff_t>(nu / area) * 4,
                     static_cast<ptrdiff_t>(vsq) * srcPitch + usq * 4,
                     srcPitch};
      int64_t t = 0;
#if defined(__SSE2__)
      if (plain && narrowOffsets) t = BlendTexelRun(src, p, run + 1, walk);
#endif
      for (p += t * 4; t <= run; ++t, p += 4) Shade(p, Load(src + walk.Next()), modR, modG, modB, modA);
      continue;
    }
    SteppedQuotient u(nu, uStep, area), v(nv, vStep, area);
    for (int64_t t = 0; t <= run; ++t, p += 4, u.Step(), v.Step()) {
      const int64_t tx = std::clamp<int64_t>(u.value(), 0, srcW - 1), ty = std::clamp<int64_t>(v.value(), 0, srcH - 1);
      Shade(p, Load(src + ty * srcPitch + tx * 4), modR, modG, modB, modA);
    }
  }
}

}  // namespace engine::softblit
