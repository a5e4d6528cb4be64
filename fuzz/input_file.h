// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzzers of the picture readers share: the readers take file
// paths, so each input is written to a file, and Qt runs without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumagrove::fuzz {

// Writes `data` to "input" + `extension` in a private folder made once per
// process (in /dev/shm when it can be used, so the writes stay in memory,
// else under $TMPDIR or /tmp) and removed when the process ends; returns its path.
std::string WriteInputFile(const uint8_t* data, std::size_t size, std::string_view extension);

// A QGuiApplication on Qt's offscreen platform, made once.
void StartOffscreenGui();

}  // namespace lumagrove::fuzz
