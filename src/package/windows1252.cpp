// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/windows1252.h"

#include <array>
#include <cstdint>

namespace lumagrove {
namespace {

// Code points of 0x80..0x9F; the rest of the range is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 0x80 gives U+20AC through the table, while 0xE9 stays U+00E9.
char32_t codePointOf(uint8_t byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : char32_t(byte);
}

// Three bytes are enough for what codePointOf returns, whose highest value is U+2122. U+20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `at`; nullopt when it is malformed.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
  // The cast keeps bytes from 0x80 up positive where char is signed; the masks and shifts below
  // work on those values.
  auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  // A sequence needs extra + 1 bytes; this test must precede the loop, which reads them without
  // checking the end.
  if (extra < 0 || text.size() - at <= std::size_t(extra)) return std::nullopt;
  // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three further bytes. C4
  // 85 gives 4, then 4 << 6 | 5 = 0x105.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // Moved only on success, so after a failure the caller still stands on the bad lead byte and
  // decides how to go on.
  at += extra + 1;
  return c;
}

// The letters of U+0100..U+017F without their accents; "?" where none is.
constexpr std::string_view kLatinExtendedABase =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// The byte of `c` in Windows-1252; -1 when it has none.
int byteOf(char32_t c) {
  // Searching through codePointOf keeps both directions on one table. No two bytes share a code
  // point, so the first hit is the only one.
  for (int b = 0; b < 256; ++b) {
    if (codePointOf(static_cast<uint8_t>(b)) == c) return b;
  }
  return -1;
}

}  // namespace

std::string windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) appendUtf8(out, codePointOf(static_cast<uint8_t>(c)));
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!nextCodePoint(text, at)) return false;
  }
  return true;
}

// All or nothing: one character without a byte discards what was converted so far. Empty text
// gives an empty string, not nullopt.
std::optional<std::string> utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    auto c = nextCodePoint(text, at);
    if (!c) return std::nullopt;
    const int found = byteOf(*c);
    if (found < 0) return std::nullopt;
    out += static_cast<char>(found);
  }
  return out;
}

std::string utf8ToWindows1252Lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = nextCodePoint(text, at);
    if (!c) ++at;  // a malformed byte: one "?" each
    const int found = c ? byteOf(*c) : -1;
    // Tried before the accent table, so a letter Windows-1252 does have keeps its accent: U+0160
    // becomes 0x8A, not "S".
    if (found >= 0) {
      out += static_cast<char>(found);
    } else if (c && *c >= 0x100 && *c < 0x180) {
      out += kLatinExtendedABase[*c - 0x100];
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace lumagrove
