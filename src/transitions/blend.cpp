#include "transitions/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumagrove {
namespace {

constexpr uint32_t kAlpha = 0xFF000000u;

// One pixel: every channel weighed by a, the alpha channel of `over` taken
// as 255 (which gives the source-over alpha).
uint32_t blendPixel(uint32_t under, uint32_t over, int a) {
  over |= kAlpha;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
    result |= static_cast<uint32_t>(Div255(o * a + u * (255 - a))) << shift;
  }
  return result;
}

#if defined(__SSE2__)
// Eight 16-bit channels of two pixels: under·(255 − a) + over·a in one
// product, under·255 + (over − under)·a, computed modulo 2^16: the true sum
// lies in 0..65025, so the wrapped arithmetic gives it exactly. Then / 255
// rounded.
inline __m128i blend16(__m128i under, __m128i over, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(under, 8), under),
                                  _mm_mullo_epi16(_mm_sub_epi16(over, under), a));
  const __m128i r = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(r, _mm_srli_epi16(r, 8)), 8);
}

// Four pixels; `alphas` gives each pixel's alpha in its four 16-bit lanes.
template <typename Alphas>
inline void blend4(uint32_t* out, const uint32_t* under, const uint32_t* over, Alphas alphas) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under));
  const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over));
  const __m128i ol = _mm_unpacklo_epi8(o, zero), oh = _mm_unpackhi_epi8(o, zero);
  __m128i al, ah;
  alphas(ol, oh, al, ah);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kAlpha));
  const __m128i oo = _mm_or_si128(o, opaque);
  const __m128i lo = blend16(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(oo, zero), al);
  const __m128i hi = blend16(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(oo, zero), ah);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}

// The alpha lane of each pixel copied into its four lanes.
inline __m128i spreadAlpha(__m128i pixels16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}
#endif

}  // namespace

void BlendRowUniform(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int alpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  for (; i + 4 <= count; i += 4) {
    blend4(out + i, under + i, over + i, [&](__m128i, __m128i, __m128i& al, __m128i& ah) { al = ah = a; });
  }
#endif
  for (; i < count; ++i) out[i] = blendPixel(under[i], over[i], alpha);
}

void BlendRowPerPixel(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int master) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi16(static_cast<short>(master));
  const __m128i half = _mm_set1_epi16(128);
  // a·master / 255 rounded, as Div255 does it.
  auto scaled = [&](__m128i a) {
    if (master == 255) return a;
    const __m128i r = _mm_add_epi16(_mm_mullo_epi16(a, m), half);
    return _mm_srli_epi16(_mm_add_epi16(r, _mm_srli_epi16(r, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    blend4(out + i, under + i, over + i, [&](__m128i ol, __m128i oh, __m128i& al, __m128i& ah) {
      al = scaled(spreadAlpha(ol));
      ah = scaled(spreadAlpha(oh));
    });
  }
#endif
  for (; i < count; ++i) out[i] = blendPixel(under[i], over[i], Div255(static_cast<int>(over[i] >> 24) * master));
}

}  // namespace lumagrove
