// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/text_table.h"

#include <gtest/gtest.h>

#include <set>

#include "package/captions.h"

namespace lumagrove {
namespace {

class TextTableTest : public ::testing::Test {
 protected:
  // ParseTextTable fills one table that Translate and CaptionFor read without being handed it, so
  // a table left behind would translate captions in whichever test runs next.
  void TearDown() override { ClearTextTable(); }
};

// One text, parsed under the heading "Screen Saver", and one caption looked up in it. Where the
// table has no entry for the caption, `expected` is the caption itself. `text` is a std::string,
// not a pointer, because two cases hold a zero byte in the middle and need an explicit length to
// keep what follows it.
struct TranslationCase {
  const char* name;
  std::string text;  // string 18
  const char* caption;
  const char* expected;
};

const TranslationCase kCases[] = {
    {"entry under the heading", "Screen Saver\r\nAbout=Info\r\nOther\r\nAbout=X", "About", "Info"},
    {"entry under another heading ignored", "Other\r\nClose=X\r\nScreen Saver\r\nAbout=Info", "Close", "Close"},
    {"entry before any heading ignored", "About=Info\r\nScreen Saver\r\n", "About", "About"},
    {"an empty line ends the section", "Screen Saver\r\nClose=Fermer\r\n\r\nAbout=Info", "About", "About"},
    {"entries before the empty line count", "Screen Saver\r\nClose=Fermer\r\n\r\nAbout=Info", "Close", "Fermer"},
    {"bracketed heading does not match", "[Screen Saver]\r\nAbout=Info", "About", "About"},
    {"heading in other case does not match", "screen saver\r\nAbout=Info", "About", "About"},
    {"blanks around = belong to key and value", "Screen Saver\r\nClose = Fermer", "Close", "Close"},
    {"key with its blank", "Screen Saver\r\nClose = Fermer", "Close ", " Fermer"},
    {"#13 in a value is a line break", "Screen Saver\r\nAbout=first#13second", "About", "first\r\nsecond"},
    {"a caption's line break is #13 in the key", "Screen Saver\r\nfirst#13second=X", "first\r\nsecond", "X"},
    {"untranslated caption keeps its line break", "Screen Saver\r\n", "a\r\nb", "a\r\nb"},
    {"first of two equal keys wins", "Screen Saver\r\nGeneral=Allgemein\r\nGeneral=Zweite", "General", "Allgemein"},
    {"value keeps further = signs", "Screen Saver\r\nAbout=a=b", "About", "a=b"},
    {"lines end at a lone LF", "Screen Saver\nAbout=Info\nClose=Fermer", "Close", "Fermer"},
    {"lines end at a lone CR", "Screen Saver\rAbout=Info\rClose=Fermer", "Close", "Fermer"},
    {"last line without a break counts", "Screen Saver\r\nAbout=Info", "About", "Info"},
    {"a zero byte ends the text", std::string("Screen Saver\r\nAbout=Info\0\r\nClose=Fermer", 40), "Close",
     "Close"},
    {"text before the zero byte counts", std::string("Screen Saver\r\nAbout=Info\0\r\nClose=Fermer", 40), "About",
     "Info"},
    {"empty text: empty table", "", "About", "About"},
    {"empty value translates to empty", "Screen Saver\r\nAbout=", "About", ""},
    {"case-sensitive keys", "Screen Saver\r\nabout=Info", "About", "About"},
};

TEST_F(TextTableTest, TranslatesAsTheTableSays) {
  for (const auto& c : kCases) {
    // Each parse replaces the table before it, so the cases need no clearing between them and
    // cannot see each other's entries.
    ParseTextTable(c.text, "Screen Saver");
    EXPECT_EQ(Translate(c.caption), c.expected) << c.name;
  }
}

TEST_F(TextTableTest, WithoutATableCaptionsStayAsTheyAre) {
  EXPECT_EQ(Translate("About"), "About");
  ParseTextTable("Screen Saver\r\nAbout=Info", "Screen Saver");
  EXPECT_EQ(Translate("About"), "Info");
  ClearTextTable();
  EXPECT_EQ(Translate("About"), "About");
}

// A parse does not merge: "About" was translated by the first text only, so after the second it
// falls back to its own key.
TEST_F(TextTableTest, ANewParseDropsTheOldTable) {
  ParseTextTable("Screen Saver\r\nAbout=Info", "Screen Saver");
  ParseTextTable("Screen Saver\r\nClose=Fermer", "Screen Saver");
  EXPECT_EQ(Translate("About"), "About");
  EXPECT_EQ(Translate("Close"), "Fermer");
}

TEST_F(TextTableTest, AnEmptyHeadingArgumentTakesEveryEntry) {
  // With a heading given, the line "Other" or the empty line would end the section. With an empty
  // one neither does, so A, B and C are all kept, those two lines adding no entry: three in all.
  auto table = TextTable::parse("A=1\r\nOther\r\nB=2\r\n\r\nC=3", "");
  ASSERT_EQ(table.entries().size(), 3u);
  EXPECT_EQ(table.lookup("B"), "2");
}

// The suffix is no part of the key. "Website" is looked up without its dots and they are added to
// whatever comes back, so the text file must list "Website", not "Website...". The "&" does belong
// to the key, and a translation that has none shows none.
TEST_F(TextTableTest, SuffixesFollowTheTranslationOrTheKey) {
  EXPECT_EQ(CaptionFor("Website", "..."), "Website...");
  ParseTextTable("Screen Saver\r\nWebsite=Site\r\n&Resize to fit screen=Anpassen", "Screen Saver");
  EXPECT_EQ(CaptionFor("Website", "..."), "Site...");
  EXPECT_EQ(CaptionFor("&Resize to fit screen", " *"), "Anpassen *");
  // The playlist editor's "Add..." button always shows the key "Add".
  EXPECT_EQ(CaptionFor("Add"), "Add");
}

TEST(CaptionKeysTest, EveryControlIsListedOnceWithItsSuffix) {
  std::set<std::pair<std::string_view, std::string_view>> controls;
  for (const auto& row : captionKeys()) {
    // insert() reports false for a pair already in the set, so a control listed twice under the
    // same form fails here with its name. The same control name on two forms is allowed.
    EXPECT_TRUE(controls.insert({row.form, row.control}).second) << row.form << " " << row.control;
    EXPECT_TRUE(row.form == kMainForm || row.form == kAboutForm || row.form == kPlaylistForm) << row.form;
  }
  EXPECT_EQ(controls.size(), 55u);  // the key table's 51 keys, four of them shown by two or three controls
}

// This test does not use the fixture that clears the table, so it has to clear it itself at the
// end. The checks are EXPECTs, which carry on after a failure and so still reach that call.
TEST(CaptionKeysTest, AFormsCaptionsAreItsTranslationsWithTheControlsSuffix) {
  ParseTextTable("Screen Saver\r\nAbout=Info\r\nGeneral=Allgemein\r\nClose=Fermer", "Screen Saver");
  auto captionOf = [](std::string_view form, std::string_view control) {
    // captionsOf() gives pairs of control name and finished text. An empty control name stands for
    // the form's own caption.
    for (const auto& [name, text] : captionsOf(form)) {
      if (name == control) return text;
    }
    // A marker no caption uses, so that a control left out of the list can be told from one whose
    // caption is empty.
    return std::string("(missing)");
  };
  // "About" is the main window's button with its dots, the About window's
  // own caption without them.
  EXPECT_EQ(captionOf(kMainForm, "btnAbout"), "Info...");
  EXPECT_EQ(captionOf(kAboutForm, ""), "Info");
  EXPECT_EQ(captionOf(kMainForm, "tsGeneral"), "Allgemein");
  EXPECT_EQ(captionOf(kMainForm, "GroupBox10"), "Allgemein");
  EXPECT_EQ(captionOf(kPlaylistForm, "btnClose"), "Fermer");
  // The table has no entry for this key, so the key itself is shown, still with its suffix " *".
  EXPECT_EQ(captionOf(kMainForm, "rbSizeResizeBig"), "Resize &only if too big to fit screen *");
  EXPECT_EQ(captionOf(kMainForm, "btnWebsite"), "Website...");
  EXPECT_EQ(captionOf(kPlaylistForm, "lblSoundPreview"), "Sound Preview");
  EXPECT_EQ(captionOf(kMainForm, "gbDualMonitor"), "(missing)");  // never translated
  ClearTextTable();
}

// Text already replaced is not searched again. In "aaa" the first "aa" becomes "x" and the search
// goes on after it, where a single "a" is left: "xa". An empty pattern, which would match at every
// position, changes nothing.
TEST(ReplaceAllTest, ReplacesLeftToRightMatchingCase) {
  struct Case {
    const char *text, *pattern, *replacement, *expected;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc", "\r\n", "#13", "a#13b#13c"},
      {"aaa", "aa", "x", "xa"},
      {"About about", "about", "X", "About X"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"#13#13", "#13", "\r\n", "\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

}  // namespace
}  // namespace lumagrove
