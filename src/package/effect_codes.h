// SPDX-License-Identifier: GPL-3.0-or-later
// A package names transition effects by one-byte codes, 1 to kEffectCount,
// in its effect selection strings (the settings' and each item's).
#pragma once

namespace lumagrove {

inline constexpr int kEffectCount = 120;
inline constexpr bool IsEffectNumber(int effect) { return effect >= 1 && effect <= kEffectCount; }

}  // namespace lumagrove
