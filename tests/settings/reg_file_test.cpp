// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reg_file.h"

#include <gtest/gtest.h>

namespace lumagrove {
namespace {

// What a registry editor writes: UTF-16LE with its mark, CR LF, a comment,
// keys and value kinds this program does not use.
std::string editorExport() {
  // "Effect" runs over two lines joined by a trailing backslash, so the reader has to put
  // continued data together before decoding it.
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n"
      u"\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Other Vendor]\r\n"
      u"\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
      u"\r\n"
      u"; exported for testing\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Lumagrove\\Caf\u00e9]\r\n"
      u"\"Seconds\"=dword:0000003c\r\n"
      u"\"EffectSpeed\"=hex(4):07,00,00,00\r\n"
      u"\"Effect\"=hex(1):01,00,05,00,78,00,\\\r\n"
      u"  00,00\r\n"
      u"\"Note\"=\"say \\\"hi\\\" C:\\\\temp\"\r\n"
      u"\"Blob\"=hex:de,ad,be,ef\r\n"
      u"@=\"default\"\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(RegFileTest, ReadsARegistryEditorExport) {
  RegFile file = RegFile::parse(editorExport(), "user.reg");
  // SOFTWARE differs in case from the key in the text and must still match.
  const RegSection* section = file.find("HKEY_CURRENT_USER\\SOFTWARE\\Lumagrove\\Caf\u00e9");
  ASSERT_NE(section, nullptr);
  // The result points to the value, or is null when the name is absent, which the last check
  // relies on.
  auto value = [&](const char* name) { return RegFile::findValue(*section, name); };
  ASSERT_TRUE(value("seconds"));
  EXPECT_EQ(value("Seconds")->type, ValueType::Number);
  EXPECT_EQ(value("Seconds")->number, 60);
  // hex(4) is a number given as bytes, lowest first, so 07,00,00,00 reads as 7.
  EXPECT_EQ(value("EffectSpeed")->number, 7);
  EXPECT_EQ(value("Effect")->type, ValueType::String);
  // The pairs 01 00, 05 00 and 78 00 give three characters; the closing 00 00 is the terminator
  // and is not part of the text.
  EXPECT_EQ(value("Effect")->text, "\x01\x05\x78");
  EXPECT_EQ(value("Note")->text, "say \"hi\" C:\\temp");
  EXPECT_EQ(value("Blob")->type, ValueType::Other);
  EXPECT_EQ(value("@")->text, "default");
  EXPECT_EQ(value("Missing"), nullptr);
}

TEST(RegFileTest, WritingKeepsWhatItDoesNotKnow) {
  RegFile file = RegFile::parse(editorExport(), "user.reg");
  // The section is already there, so findOrAdd returns it and setNumber changes the value in
  // place.
  RegFile::setNumber(file.findOrAdd("HKEY_CURRENT_USER\\Software\\Lumagrove\\Caf\u00e9"), "Seconds", 5);
  std::string text = file.serialize();
  // The pieces end in LF although the export had CR LF, and they are searched as single bytes
  // although it was UTF-16: the layout is kept, the encoding and line ends are not.
  for (const char* kept : {"[HKEY_CURRENT_USER\\Software\\Other Vendor]\n",
                           "\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\n", "; exported for testing\n",
                           "\"Effect\"=hex(1):01,00,05,00,78,00,\\\n  00,00\n", "\"Blob\"=hex:de,ad,be,ef\n",
                           "@=\"default\"\n", "\"Note\"=\"say \\\"hi\\\" C:\\\\temp\"\n"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  }
  EXPECT_NE(text.find("\"Seconds\"=dword:00000005\n"), std::string::npos);
  // The old number, 60, must be replaced, not left beside the new one.
  EXPECT_EQ(text.find("0000003c"), std::string::npos);
  // And it reads back the same.
  RegFile again = RegFile::parse(text, "user.reg");
  EXPECT_EQ(again.serialize(), text);
}

TEST(RegFileTest, StringsWithControlCharactersUseTheHexForm) {
  RegFile file;
  RegSection& section = file.findOrAdd("HKEY_CURRENT_USER\\Software\\Lumagrove\\T");
  std::string effects;
  // These codes include line breaks and the quote character. As hex they take 60 times two bytes,
  // three characters a byte with its comma, about 360 characters, which is why the output has to
  // be wrapped.
  for (int code = 1; code <= 60; ++code) effects += static_cast<char>(code);
  RegFile::setString(section, "Effect", effects);
  // A control character above ASCII also needs the hex form: 81,00 and then the terminator 00,00.
  // The accented letter and the euro sign below are printable and stay quoted.
  RegFile::setString(section, "C1", "\u0081");
  RegFile::setString(section, "Plain", "caf\u00e9 \u20ac");
  std::string text = file.serialize();
  EXPECT_NE(text.find("\"Effect\"=hex(1):01,00,02,00"), std::string::npos) << text;
  EXPECT_NE(text.find("\"C1\"=hex(1):81,00,00,00"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Plain\"=\"caf\u00e9 \u20ac\""), std::string::npos) << text;
  // Goes line by line; end - at is the length without the line break.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    EXPECT_LE(end - at, 80u) << "long line";
  }
  RegFile again = RegFile::parse(text, "user.reg");
  const RegSection* read = again.find("HKEY_CURRENT_USER\\Software\\Lumagrove\\T");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(RegFile::findValue(*read, "Effect")->text, effects);
  EXPECT_EQ(RegFile::findValue(*read, "C1")->text, "\u0081");
}

TEST(RegFileTest, LaterLinesWinAndDeletionsRemove) {
  // A minus sign as data deletes the value, and a dword may have fewer than eight digits.
  RegFile file = RegFile::parse(
      "Windows Registry Editor Version 5.00\n[K]\n\"A\"=dword:1\n\"A\"=dword:2\n\"B\"=dword:3\n\"B\"=-\n", "f");
  const RegSection* section = file.find("K");
  EXPECT_EQ(RegFile::findValue(*section, "A")->number, 2);
  EXPECT_EQ(RegFile::findValue(*section, "B"), nullptr);
}

TEST(RegFileTest, MalformedFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[K]\n\"A\"=dword:1\n", "f:1: not a registry export"},
      {"Windows Registry Editor Version 5.00\n\"A\"=dword:1\n", "f:2: a value before any key"},
      {"Windows Registry Editor Version 5.00\n[K]\n\"A\"=dword:xyz\n", "f:3: a dword needs up to 8 hex digits"},
      {"Windows Registry Editor Version 5.00\n[K]\n\"A\"=\"open\n", "f:3: a string is not closed"},
      {"Windows Registry Editor Version 5.00\n[K]\n\"A\"=hex(1):0g\n", "f:3: hex bytes were expected"},
      {"Windows Registry Editor Version 5.00\n[K]\nA=dword:1\n", "f:3: a quoted name or string was expected"},
      {"Windows Registry Editor Version 5.00\n\n[K\n", "f:3: a key line must end with"},
      {"Windows Registry Editor Version 5.00\n[K]\n\"A\"=qword:1\n", "f:3: unknown value data"},
  };
  for (const auto& c : cases) {
    try {
      RegFile::parse(c.text, "f");
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const RegistryError& error) {
      // A substring search, so a case may give just the start of a message, as "a key line must
      // end with" does.
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

TEST(RegFileTest, AnEmptyFileHasNoKeys) {
  // Empty input is accepted without the header line, while text that lacks it is an error, as in
  // the first malformed case above.
  EXPECT_EQ(RegFile::parse("", "f").find("K"), nullptr);
  EXPECT_EQ(RegFile::parse("\n\n", "f").find("K"), nullptr);
}

}  // namespace
}  // namespace lumagrove
