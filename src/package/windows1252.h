// SPDX-License-Identifier: GPL-3.0-or-later
// Package text is 8-bit Windows-1252; the program shows it as Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumagrove {

// Every byte maps to one character; the five codes Windows-1252 leaves
// undefined map to the C1 control of the same number, as Windows does.
std::string windows1252ToUtf8(std::string_view text);

// Whether every byte sequence of the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// nullopt when the text is not valid UTF-8 or holds a character that
// Windows-1252 cannot store.
std::optional<std::string> utf8ToWindows1252(std::string_view text);

// The closest Windows-1252 text: a character it lacks becomes its letter
// without the accent where there is one (Ł becomes L, ą a), else "?"; so
// does each malformed sequence.
std::string utf8ToWindows1252Lossy(std::string_view text);

}  // namespace lumagrove
