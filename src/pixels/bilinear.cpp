// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/bilinear.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumagrove {
namespace {

constexpr int kOne = 128;  // a whole pixel in weight units

// a + (b − a)·w / 128, rounded; the same in every lane of the vector code.
inline int lerp(int a, int b, int w) { return a + (((b - a) * w + kOne / 2) >> 7); }

inline uint32_t lerpPixel(uint32_t a, uint32_t b, int w) {
  if (w == 0) return a;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    result |= static_cast<uint32_t>(lerp((a >> shift) & 0xFF, (b >> shift) & 0xFF, w)) << shift;
  }
  return result;
}

// The rows a target row is made of: the upper one, the lower one and the
// lower one's weight.
struct RowPair {
  const uint32_t* upper;
  const uint32_t* lower;
  int weight;
};

// One target pixel from its column's tap.
inline uint32_t samplePixel(const RowPair& rows, int column, int weight) {
  const int right = weight ? column + 1 : column;
  return lerpPixel(lerpPixel(rows.upper[column], rows.lower[column], rows.weight),
                   lerpPixel(rows.upper[right], rows.lower[right], rows.weight), weight);
}

void rowScalar(uint32_t* out, const RowPair& rows, const int32_t* columns, const uint16_t* weights, int count) {
  for (int k = 0; k < count; ++k) out[k] = samplePixel(rows, columns[k], weights[4 * k]);
}

#if defined(__SSE2__)
inline __m128i lerp16(__m128i a, __m128i b, __m128i w) {
  const __m128i d = _mm_mullo_epi16(_mm_sub_epi16(b, a), w);
  return _mm_add_epi16(a, _mm_srai_epi16(_mm_add_epi16(d, _mm_set1_epi16(kOne / 2)), 7));
}

// The pixel pairs (column, column + 1) of two target pixels.
inline __m128i pairs(const uint32_t* row, int32_t first, int32_t second) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + second)));
}

// Two target pixels from their pairs, already weighed between the rows, in
// 16-bit lanes: left and right of the first, left and right of the second.
inline __m128i across(__m128i first, __m128i second, const uint16_t* weights) {
  return lerp16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
}

// Scaled both ways (or across only, when the lower row's weight is 0).
void rowScaled(uint32_t* out, const RowPair& rows, const int32_t* columns, const uint16_t* weights, int count) {
  const __m128i zero = _mm_setzero_si128(), wy = _mm_set1_epi16(static_cast<short>(rows.weight));
  const bool oneRow = rows.weight == 0;
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m128i a = pairs(rows.upper, columns[k], columns[k + 1]), b = pairs(rows.upper, columns[k + 2], columns[k + 3]);
    __m128i a0 = _mm_unpacklo_epi8(a, zero), a1 = _mm_unpackhi_epi8(a, zero);
    __m128i b0 = _mm_unpacklo_epi8(b, zero), b1 = _mm_unpackhi_epi8(b, zero);
    if (!oneRow) {
      const __m128i c = pairs(rows.lower, columns[k], columns[k + 1]), d = pairs(rows.lower, columns[k + 2], columns[k + 3]);
      a0 = lerp16(a0, _mm_unpacklo_epi8(c, zero), wy);
      a1 = lerp16(a1, _mm_unpackhi_epi8(c, zero), wy);
      b0 = lerp16(b0, _mm_unpacklo_epi8(d, zero), wy);
      b1 = lerp16(b1, _mm_unpackhi_epi8(d, zero), wy);
    }
    const __m128i first = across(a0, a1, weights + 4 * k), second = across(b0, b1, weights + 4 * k + 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(first, second));
  }
  rowScalar(out + k, rows, columns + k, weights + 4 * k, count - k);
}

// Columns at their own size: the two rows weighed, pixel by pixel.
void rowBetween(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int weight, int count) {
  const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi16(static_cast<short>(weight));
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + k));
    const __m128i lo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w);
    const __m128i hi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
  for (; k < count; ++k) out[k] = lerpPixel(upper[k], lower[k], weight);
}
#else
void rowScaled(uint32_t* out, const RowPair& rows, const int32_t* columns, const uint16_t* weights, int count) {
  rowScalar(out, rows, columns, weights, count);
}
void rowBetween(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int weight, int count) {
  for (int k = 0; k < count; ++k) out[k] = lerpPixel(upper[k], lower[k], weight);
}
#endif

}  // namespace

BilinearScaler::BilinearScaler(int width) {
  columns_.resize(static_cast<std::size_t>(std::max(width, 0)));
  weights_.resize(4 * columns_.size() + 8);
}

BilinearScaler::Tap BilinearScaler::TapOf(int t, int dst, int src) {
  // The centre of target pixel t lies at source position
  // ((2t + 1)·src − dst) / (2·dst); in weight units, rounded.
  const int64_t twice = int64_t{2} * dst;
  const int64_t numerator = (int64_t{2} * t + 1) * src * kOne - int64_t{dst} * kOne + dst;
  const int64_t last = int64_t{src - 1} * kOne;
  const int64_t position = numerator <= 0 ? 0 : std::min(numerator / twice, last);
  Tap tap{static_cast<int>(position / kOne), static_cast<int>(position % kOne)};
  // On the last pixel: weighed fully onto it from the one before, so that
  // the pixel after the lower one is always inside the span.
  if (src >= 2 && tap.index == src - 1) tap = {src - 2, kOne};
  return tap;
}

void BilinearScaler::draw(const QImage& source, const Rect& from, QImage& target, const Rect& to) {
  if (from.empty() || to.empty() || from.left < 0 || from.top < 0 || from.right > source.width() ||
      from.bottom > source.height()) {
    return;
  }
  const Rect visible{std::max(to.left, 0), std::max(to.top, 0), std::min(to.right, target.width()),
                     std::min(to.bottom, target.height())};
  if (visible.empty()) return;
  const int sw = from.width(), sh = from.height(), dw = to.width(), dh = to.height();
  const int count = visible.width();
  const bool sameWidth = sw == dw;
  if (!sameWidth) {
    if (columns_.size() < static_cast<std::size_t>(count)) {
      columns_.resize(count);
      weights_.resize(4 * columns_.size() + 8);
    }
    for (int k = 0; k < count; ++k) {
      const Tap tap = TapOf(visible.left + k - to.left, dw, sw);
      columns_[k] = from.left + tap.index;
      std::fill_n(&weights_[4 * k], 4, static_cast<uint16_t>(tap.weight));
    }
  }
  const auto* pixels = reinterpret_cast<const uint32_t*>(source.constBits());
  const qsizetype sourceStride = source.bytesPerLine() / 4;
  const int firstColumn = from.left + (visible.left - to.left);  // when the width is kept
  for (int y = visible.top; y < visible.bottom; ++y) {
    const Tap tap = TapOf(y - to.top, dh, sh);
    const uint32_t* upper = pixels + (from.top + tap.index) * sourceStride;
    const RowPair rows{upper, tap.weight ? upper + sourceStride : upper, tap.weight};
    auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y)) + visible.left;
    if (!sameWidth && sw >= 2) {
      rowScaled(out, rows, columns_.data(), weights_.data(), count);
    } else if (!sameWidth) {  // one source column: no pairs to read
      rowScalar(out, rows, columns_.data(), weights_.data(), count);
    } else if (rows.weight) {
      rowBetween(out, rows.upper + firstColumn, rows.lower + firstColumn, rows.weight, count);
    } else {
      std::memcpy(out, rows.upper + firstColumn, static_cast<std::size_t>(count) * 4);
    }
  }
}

}  // namespace lumagrove
