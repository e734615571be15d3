#include "engine/render/SoftBlit.h"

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

}  // namespace engine::softblit
