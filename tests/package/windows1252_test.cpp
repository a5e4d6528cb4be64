// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/windows1252.h"

#include <gtest/gtest.h>

namespace lumagrove {
namespace {

TEST(Windows1252Test, MapsTheHighRangeAsWindowsDoes) {
  EXPECT_EQ(windows1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(windows1252ToUtf8("\x99"), "\u2122");
  EXPECT_EQ(windows1252ToUtf8("\x81"), "\u0081");  // undefined in the code page
  EXPECT_EQ(windows1252ToUtf8("T\xE9st"), "T\u00E9st");
  EXPECT_EQ(windows1252ToUtf8("\xFF"), "\u00FF");
}

TEST(Windows1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
}

TEST(Windows1252Test, RefusesWhatItCannotStore) {
  EXPECT_EQ(utf8ToWindows1252("\u4E2D"), std::nullopt);           // not in the code page
  EXPECT_EQ(utf8ToWindows1252("\xC3"), std::nullopt);               // cut sequence
  EXPECT_EQ(utf8ToWindows1252("\xE9t\xE9"), std::nullopt);          // Latin-1, not UTF-8
  EXPECT_EQ(utf8ToWindows1252("\xF0\x9F\x98\x80"), std::nullopt);  // outside the BMP
  EXPECT_EQ(utf8ToWindows1252("\u20AC 5"), "\x80 5");
}

}  // namespace
}  // namespace lumagrove

namespace lumagrove {
namespace {

TEST(Windows1252Test, TheClosestFormKeepsWhatItCanAndDropsOnlyAccents) {
  const struct {
    const char* utf8;
    const char* stored;
  } cases[] = {
      {"Köln € …", "K\xF6ln \x80 \x85"},         // all in Windows-1252
      {"Łódź żółć", "L\xF3" "dz z\xF3lc"},        // Polish: accents dropped where it lacks the letter
      {"Čeština ő ű", "Ce\x9Atina o u"},          // Czech š is in it, č is not
      {"Отпуск", "??????"},                       // one "?" for each character
      {"東京", "??"},
      {"a\xFF" "b", "a?b"},                       // a malformed byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToWindows1252Lossy(c.utf8), c.stored) << c.utf8;
  }
}

}  // namespace
}  // namespace lumagrove
