// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values of the package: 0x00BBGGRR, negative codes for system
// colours, 0x1FFFFFFF for no colour.
#pragma once

#include <QColor>
#include <cstdint>

namespace lumagrove {

// A system colour code (negative) is resolved to the classic desktop scheme's
// colour of that index; the code for no colour gives white.
QColor ColorFromColorRef(int32_t value);

// A colour with red, green and blue each uniform in 0..255, from the
// program's generator, as 0x00BBGGRR.
int32_t RandomColorRef();

}  // namespace lumagrove
