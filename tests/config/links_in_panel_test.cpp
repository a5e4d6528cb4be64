// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's ways out: the About window, the Website button, the banner and
// the editor of the user's own playlist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "config/about_window.h"
#include "exit/links.h"
#include "opener.h"
#include "package/text_table.h"
#include "panel_fixture.h"
#include "platform/qt/click_label.h"
#include "sound/custom_playlist.h"
#include "sound/playlist_window.h"

namespace lumagrove {
namespace {

// Follows the ways that lead out of the panel and checks which address is opened, what the window
// shows and what is left in the store. For links, openedBy() runs an action and returns the
// addresses recorded by the opener. For modal windows, whileModal() has to be called before the
// click: it only queues its checks, the click then blocks in the window's own event loop, and that
// loop runs the checks and closes the window.
class PanelLinksTest : public ::testing::Test, protected testing::PanelFixture {
 protected:
  ~PanelLinksTest() override {
    box.reset();
    ClearTextTable();
  }
  // Runs `inside` as soon as the modal window `T` shows, then closes it.
  template <class T>
  void whileModal(std::function<void(T&)> inside) {
    // A timer of 0 fires once an event loop runs, here the one of the modal window. By then
    // whileModal() has returned, so the lambda holds its own copy of inside.
    QTimer::singleShot(0, [inside] {
      auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      inside(*window);
      // Accepting ends the window's event loop, which lets the click that opened it return to the
      // test.
      window->accept();
    });
  }
  std::vector<std::string> openedBy(std::size_t expected, const std::function<void()>& action) {
    return opener.openedBy(action, expected, [](const std::string& address) { OpenLinkNoWait(address); });
  }
  testing::RecordingOpener opener;
};

TEST_F(PanelLinksTest, TheWebsiteButtonAndTheAboutLinkOpenTheWebsiteByTheOneRuleOfLinks) {
  struct Case {
    const char* website;
    const char* opened;
  };
  const Case cases[] = {
      {"example.org/garden", "http://example.org/garden"},
      {"https://example.org", "https://example.org"},
      {"HTTP://EXAMPLE.ORG/", "HTTP://EXAMPLE.ORG/"},
      {"mailto:garden@example.org", "mailto:garden@example.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.website);
    package.strings[kWebsite] = PackageText(c.website);
    CfgBox& panel = open();
    TAboutWindow about(package);
    // The About link opens the address with its scheme, and shows it as it
    // is stored, before the button is pressed and after.
    about.show();
    EXPECT_EQ(about.Link->text().toStdString(), c.website);
    EXPECT_EQ(openedBy(1, [&] { about.LinkClick(); }), std::vector<std::string>{c.opened});
    about.hide();
    // Pressed twice: the same address twice.
    EXPECT_EQ(openedBy(1, [&] { QTest::mouseClick(control("btnWebsite"), Qt::LeftButton); }),
              std::vector<std::string>{c.opened});
    EXPECT_EQ(openedBy(1, [&] { panel.btnWebsiteClick(); }), std::vector<std::string>{c.opened});
    // The scheme belongs only to the address being opened. Were it written back, a second press
    // would still open the same address, so the stored text is compared as well.
    EXPECT_EQ(package.string(kWebsite).bytes(), c.website) << "the button changed the package's website";
    about.show();
    EXPECT_EQ(about.Link->text().toStdString(), c.website);
    EXPECT_EQ(openedBy(1, [&] { about.LinkClick(); }), std::vector<std::string>{c.opened});
  }
}

TEST_F(PanelLinksTest, TheBannerIsCentredUnscaledAndOpensItsLinkWhenItHasOne) {
  package.directory.BannerImageSize = 1;
  // Smaller than the banner's place of 468 x 60 in the design, so any scaling would show in the
  // pixmap's size.
  banner = QImage(300, 40, QImage::Format_ARGB32);
  banner.fill(Qt::red);
  for (const char* link : {"https://example.org/banner", ""}) {
    SCOPED_TRACE(link);
    package.strings[kBannerLink] = PackageText(link);
    open();
    auto* picture = control<ClickLabel>("imgBanner");
    EXPECT_EQ(picture->pixmap().size(), QSize(300, 40));
    EXPECT_EQ(picture->alignment(), Qt::AlignCenter);
    EXPECT_EQ(picture->cursor().shape(), *link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An empty link expects no opening at all, and the cursor stays an arrow.
    auto opened = openedBy(*link ? 1 : 0, [&] { QTest::mouseClick(picture, Qt::LeftButton); });
    EXPECT_EQ(opened, *link ? std::vector<std::string>{link} : std::vector<std::string>{});
  }
}

TEST_F(PanelLinksTest, TheAboutWindowShowsTheIconTitleTextAndLinkInItsLanguage) {
  ParseTextTable("Screen Saver\r\nAbout=Info\r\nClose=Fermer", "Screen Saver");
  open();
  whileModal<TAboutWindow>([](TAboutWindow& about) {
    EXPECT_EQ(about.windowTitle(), "Info");
    EXPECT_EQ(about.btnClose->text(), "Fermer");
    EXPECT_FALSE(about.imgIcon->pixmap().isNull());
    EXPECT_EQ(about.Title->text(), "Panel Test");
    EXPECT_EQ(about.Text->text(), kDefaultAboutText);  // the package has none
    EXPECT_FALSE(about.Link->isVisible());              // nor a website
    QRect screen(0, 0, 1024, 768);
    // The test program sets up one screen of 1024 x 768, whose centre by QRect's whole-number rule
    // is (511, 383).
    EXPECT_EQ(about.frameGeometry().center(), screen.center());
  });
  QTest::mouseClick(control("btnAbout"), Qt::LeftButton);
  EXPECT_FALSE(box->aboutWindow()->isVisible());

  package.strings[kTitle] = PackageText("");
  package.strings[kAboutText] = PackageText("Pictures of our garden, \xE9t\xE9 2024.");  // Windows-1252
  package.strings[kWebsite] = PackageText("example.org");
  // The package's strings have changed without a new open(), so the window must take them up when
  // it is shown again. An empty title gives way to "Screen Saver", and the byte E9 is shown as é.
  whileModal<TAboutWindow>([](TAboutWindow& about) {
    EXPECT_EQ(about.Title->text(), "Screen Saver");
    EXPECT_EQ(about.Text->text(), QString::fromUtf8("Pictures of our garden, été 2024."));
    EXPECT_TRUE(about.Link->isVisible());
    EXPECT_EQ(about.Link->text(), "example.org");
    EXPECT_EQ(about.Link->cursor().shape(), Qt::PointingHandCursor);
  });
  box->btnAboutClick();
}

TEST_F(PanelLinksTest, EditMyPlaylistLoadsTheListShowsTheEditorAndSavesWhatItHolds) {
  ParseTextTable("Screen Saver\r\nMy Playlist=Meine Liste\r\nRemove=Entfernen", "Screen Saver");
  package.directory.AllowCustomPlaylist = true;
  SaveCustomPlayList(store, "Panel Test", {"/music/a.mp3", "/music/b.ogg", "/music/c.mid"});
  open();
  tabs()->setCurrentWidget(control("tsSound"));
  whileModal<TPlaylistWindow>([](TPlaylistWindow& editor) {
    EXPECT_EQ(editor.windowTitle(), "Meine Liste");
    EXPECT_EQ(editor.btnMelodyDelete->text(), "Entfernen");
    EXPECT_EQ(editor.btnMelodyAdd->text(), "Add");
    ASSERT_EQ(editor.lbMelodies->count(), 3);
    // Row 1 is b.ogg, so a.mp3 and c.mid must remain, in their order, once the editor has closed.
    editor.lbMelodies->setCurrentRow(1);
    editor.btnMelodyDelete->click();
  });
  QTest::mouseClick(control("btnPlaylistEditor"), Qt::LeftButton);
  EXPECT_EQ(LoadCustomPlayList(store, "Panel Test"), (std::vector<std::string>{"/music/a.mp3", "/music/c.mid"}));
}

TEST_F(PanelLinksTest, WithADamagedSettingsFileTheEditorShowsNothingAndStoresNothing) {
  const std::string broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\nx\n";
  testing::writeText(dir / "user.reg", broken);
  package.directory.AllowCustomPlaylist = true;
  open();
  ASSERT_TRUE(settingsDamage.has_value());
  whileModal<TPlaylistWindow>([](TPlaylistWindow& editor) {
    EXPECT_EQ(editor.lbMelodies->count(), 0);
    editor.setRows({"/music/new.mp3"});  // as Add would
  });
  box->btnPlaylistEditorClick();
  // The file is compared byte for byte: storing the editor's single row would have replaced what
  // the user could still repair by hand.
  EXPECT_EQ(testing::readText(dir / "user.reg"), broken);
}

}  // namespace
}  // namespace lumagrove
