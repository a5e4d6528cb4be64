// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/colors.h"

#include <array>

#include "package/package_format.h"
#include "base/random.h"

namespace lumagrove {
namespace {

// The classic scheme's colours by system colour index (0x00BBGGRR).
constexpr std::array<uint32_t, 31> kSystemColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4,
};

// Red is the lowest byte and blue the third, the reverse of QRgb; the top byte is ignored.
QColor fromBgr(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

int32_t RandomColorRef() { return Random(256) | Random(256) << 8 | Random(256) << 16; }

QColor ColorFromColorRef(int32_t value) {
  if (value == kNoColor) return Qt::white;
  if (value < 0) {
    // The low byte of a negative code is the index: 0x8000000D gives 13, whose entry 0x6A240A is
    // red 0x0A, green 0x24, blue 0x6A. An index past the table gives black.
    uint32_t index = static_cast<uint32_t>(value) & 0xFF;
    return fromBgr(index < kSystemColors.size() ? kSystemColors[index] : 0);
  }
  return fromBgr(static_cast<uint32_t>(value));
}

}  // namespace lumagrove
