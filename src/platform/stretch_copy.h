// SPDX-License-Identifier: GPL-3.0-or-later
// The copy every transition target makes: a rectangle of a bitmap onto a
// rectangle of the target, stretched by nearest pixel when the two differ in
// size, as a stretching bit-block copy does. Both bitmaps are 32 bits per
// pixel; nothing is allocated.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lumagrove {

inline void StretchCopy(QImage& target, const QImage& bitmap, const QRect& from, const QRect& to) {
  if (from.isEmpty() || to.isEmpty()) return;
  // Only what lies on the target is written, only what lies in the bitmap is read.
  const QRect visible = to & target.rect();
  if (visible.isEmpty() || !bitmap.rect().contains(from)) return;
  const int fw = from.width(), fh = from.height(), tw = to.width(), th = to.height();
  const auto* src = reinterpret_cast<const uint32_t*>(bitmap.constBits());
  const qsizetype srcStride = bitmap.bytesPerLine() / 4;
  auto* dst = reinterpret_cast<uint32_t*>(target.bits());
  const qsizetype dstStride = target.bytesPerLine() / 4;
  if (fw == tw && fh == th) {
    const int dx = from.left() - to.left(), dy = from.top() - to.top();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
      std::memcpy(dst + y * dstStride + visible.left(), src + (y + dy) * srcStride + visible.left() + dx,
                  static_cast<std::size_t>(visible.width()) * 4);
    }
    return;
  }
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    const int sy = from.top() + static_cast<int>(int64_t{y - to.top()} * fh / th);
    const uint32_t* srcRow = src + sy * srcStride;
    uint32_t* dstRow = dst + y * dstStride;
    if (fw == tw) {  // stretched only vertically: whole rows
      std::memcpy(dstRow + visible.left(), srcRow + from.left() + (visible.left() - to.left()),
                  static_cast<std::size_t>(visible.width()) * 4);
    } else if (fw == 1) {  // one column drawn out into streaks
      std::fill(dstRow + visible.left(), dstRow + visible.right() + 1, srcRow[from.left()]);
    } else {
      for (int x = visible.left(); x <= visible.right(); ++x) {
        dstRow[x] = srcRow[from.left() + static_cast<int>(int64_t{x - to.left()} * fw / tw)];
      }
    }
  }
}

}  // namespace lumagrove
