// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/blend.h"

#include <cstring>

// The vectors below never cross a call: every function that returns one is
// inlined, so the warning about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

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

// Eight pixels at a time, one 16-bit lane per channel. The compiler makes
// the vector code for each instruction set below from this one source.
constexpr int kPixels = 8;
typedef uint16_t Channels __attribute__((vector_size(2 * 4 * kPixels)));
typedef uint8_t Bytes __attribute__((vector_size(4 * kPixels)));
typedef uint32_t Pixels __attribute__((vector_size(4 * kPixels)));

#define ALWAYS_INLINE inline __attribute__((always_inline))

ALWAYS_INLINE Channels load(const uint32_t* pixels, uint32_t orMask = 0) {
  Pixels p;
  std::memcpy(&p, pixels, sizeof p);
  p |= orMask;
  Bytes b;
  std::memcpy(&b, &p, sizeof b);
  return __builtin_convertvector(b, Channels);
}

ALWAYS_INLINE void store(uint32_t* pixels, const Channels& channels) {
  const Bytes b = __builtin_convertvector(channels, Bytes);
  std::memcpy(pixels, &b, sizeof b);
}

// x / 255 rounded, as Div255, in every lane.
ALWAYS_INLINE Channels div255(const Channels& value) {
  const Channels x = value + 128;
  return (x + (x >> 8)) >> 8;
}

// under·(255 − a) + over·a as under·255 + (over − under)·a, computed modulo
// 2^16: the true sum lies in 0..65025, so the wrapped arithmetic gives it
// exactly. Then / 255 rounded.
ALWAYS_INLINE Channels blend(const Channels& under, const Channels& over, const Channels& a) {
  return div255((under << 8) - under + (over - under) * a);
}

// The alpha lane of each pixel in all four of its lanes.
ALWAYS_INLINE Channels alphas(const Channels& pixels) {
  // Lane numbers fixed at compile time: GCC and clang both take this form.
  return __builtin_shufflevector(pixels, pixels, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 19, 19, 19,
                                 19, 23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
}

ALWAYS_INLINE void uniformRow(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int alpha) {
  const Channels a = Channels{} + static_cast<uint16_t>(alpha);
  int i = 0;
  for (; i + kPixels <= count; i += kPixels) store(out + i, blend(load(under + i), load(over + i, kAlpha), a));
  for (; i < count; ++i) out[i] = blendPixel(under[i], over[i], alpha);
}

ALWAYS_INLINE void perPixelRow(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int master) {
  const Channels m = Channels{} + static_cast<uint16_t>(master);
  int i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    Channels a = alphas(load(over + i));
    if (master != 255) a = div255(a * m);
    store(out + i, blend(load(under + i), load(over + i, kAlpha), a));
  }
  for (; i < count; ++i) out[i] = blendPixel(under[i], over[i], Div255(static_cast<int>(over[i] >> 24) * master));
}

using RowBlend = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int, int);

void uniformBase(uint32_t* o, const uint32_t* u, const uint32_t* v, int n, int a) { uniformRow(o, u, v, n, a); }
void perPixelBase(uint32_t* o, const uint32_t* u, const uint32_t* v, int n, int m) { perPixelRow(o, u, v, n, m); }

#if defined(__x86_64__) && defined(__GNUC__)
// The same rows for the wider vector units, chosen once by what the
// processor has.
__attribute__((target("avx2"))) void uniformAvx2(uint32_t* o, const uint32_t* u, const uint32_t* v, int n, int a) {
  uniformRow(o, u, v, n, a);
}
__attribute__((target("avx2"))) void perPixelAvx2(uint32_t* o, const uint32_t* u, const uint32_t* v, int n, int m) {
  perPixelRow(o, u, v, n, m);
}
__attribute__((target("avx512bw"))) void uniformAvx512(uint32_t* o, const uint32_t* u, const uint32_t* v, int n,
                                                       int a) {
  uniformRow(o, u, v, n, a);
}
__attribute__((target("avx512bw"))) void perPixelAvx512(uint32_t* o, const uint32_t* u, const uint32_t* v, int n,
                                                        int m) {
  perPixelRow(o, u, v, n, m);
}

template <typename F>
F chosen(F avx512, F avx2, F base) {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return avx512;
  if (__builtin_cpu_supports("avx2")) return avx2;
  return base;
}
const RowBlend kUniform = chosen<RowBlend>(uniformAvx512, uniformAvx2, uniformBase);
const RowBlend kPerPixel = chosen<RowBlend>(perPixelAvx512, perPixelAvx2, perPixelBase);
#else
const RowBlend kUniform = uniformBase;
const RowBlend kPerPixel = perPixelBase;
#endif

}  // namespace

void BlendRowUniform(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int alpha) {
  kUniform(out, under, over, count, alpha);
}

void BlendRowPerPixel(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int master) {
  kPerPixel(out, under, over, count, master);
}

}  // namespace lumagrove
