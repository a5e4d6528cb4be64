// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration panel as a user meets it: its controls, their places,
// the rules of their clicks and what closing stores.
#include "config/cfg_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "config/cfg_box_controls.h"
#include "package/captions.h"
#include "package/text_table.h"
#include "panel_fixture.h"
#include "transitions/catalogue.h"

namespace lumagrove {
namespace {

// Opens the configuration panel through PanelFixture, works its controls with clicks and values,
// and checks geometry, captions, enabled states and the numbers and strings that reach the
// settings store. A test sets the package, the font, the text table or stored values first and
// then calls open(), so that the panel starts from them. closeAndRead() runs writeSettings on the
// panel's state and reads the key back while the widgets stay open, so one panel can be changed
// and stored several times.
class CfgBoxTest : public ::testing::Test, protected testing::PanelFixture {
 protected:
  // The panel is destroyed first, so that neither the font change nor the emptied text table meets
  // live widgets. The table is not part of the fixture, and its captions would outlast the test.
  ~CfgBoxTest() override {
    box.reset();
    QApplication::setFont(QFont());
    ClearTextTable();
  }
  // What closing the panel stores, read back.
  std::unique_ptr<RegistryKey> closeAndRead() {
    writeSettings(store, "Panel Test", panel);
    return store.openKey("Software\\Lumagrove\\Panel Test", false);
  }
  int stored(const char* name) { return closeAndRead()->readNumber(name); }
};

// What a caption shows, without its accelerator marks.
QString shown(QString caption) { return caption.remove('&'); }

// Every caption of the panel is shown whole: check boxes, radio buttons and
// labels are at least as wide as they ask to be, buttons and group titles
// leave room around their text, tabs hold theirs.
void expectNoCaptionCutOff(const CfgBox& box) {
  for (const auto& row : cfgBoxControls()) {
    QWidget* widget = box.control<QWidget>(row.name);
    const QFontMetrics metrics = widget->fontMetrics();
    SCOPED_TRACE(std::string(row.name));
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Accelerator marks are not drawn, so they are taken out before measuring. The 8 is the room
      // for both sides together: a text 60 wide needs a button of at least 68.
      EXPECT_LE(metrics.horizontalAdvance(shown(button->text())) + 8, button->width());
      EXPECT_LE(metrics.height(), button->height());
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
               (qobject_cast<QLabel*>(widget) && row.kind == ControlKind::Label)) {
      // The size hint counts the box or dot and its gap as well as the text, which the bare text
      // width would miss. For a QLabel the row's kind must also be Label, because a QLabel may
      // hold a picture instead of a caption.
      EXPECT_LE(widget->sizeHint().width(), widget->width());
      EXPECT_LE(metrics.height(), widget->height());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      EXPECT_LE(metrics.horizontalAdvance(group->title()) + 8, group->width());
    }
  }
  auto* tabs = box.control<QTabWidget>("PageControl");
  for (int tab = 0; tab < tabs->count(); ++tab) {
    EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) + 8, tabs->tabBar()->tabRect(tab).width());
  }
  // Tabs stand in a row from the left, so the last one's right edge tells whether they all fit.
  EXPECT_LE(tabs->tabBar()->tabRect(tabs->count() - 1).right(), tabs->width());
}

TEST_F(CfgBoxTest, NoCaptionIsCutOffWhateverTheFontAndTheTranslation) {
  struct Case {
    double points;
    const char* translations;
  };
  const Case cases[] = {
      {0, ""},  // the desktop's own font
      {14, ""},
      {22, ""},
      {0, "Screen Saver\r\n&Display each image for=Jedes Bild &anzeigen während der Dauer von\r\n"
          "Behavior=Verhaltensweisen beim Beenden\r\nClose=Schließen und speichern\r\n"
          "Item Order=Reihenfolge, in der die Bilder erscheinen und wieder verschwinden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " pt, " << c.translations);
    QFont font;
    if (c.points > 0) font.setPointSizeF(c.points);
    QApplication::setFont(font);
    ParseTextTable(c.translations, "Screen Saver");
    // Font and table are in place before open(), because the panel's layout and captions are
    // worked out from them.
    expectNoCaptionCutOff(open());
  }
}

TEST_F(CfgBoxTest, ThePreviewsFrameShowsOnAllFourSides) {
  open();
  auto* frame = control<QFrame>("Panel3");
  frame->window()->resize(frame->window()->sizeHint());
  const QImage drawn = frame->grab().toImage();
  const int background = frame->palette().window().color().lightness();
  const struct {
    const char* side;
    QPoint at;
  } edges[] = {{"left", {0, drawn.height() / 2}},
               {"top", {drawn.width() / 2, 0}},
               {"right", {drawn.width() - 1, drawn.height() / 2}},
               {"bottom", {drawn.width() / 2, drawn.height() - 1}}};
  for (const auto& edge : edges) {
    // Lightness runs from 0 to 255, and each side is sampled at the middle of its outermost
    // pixels. On a background of 240 the edge must come out below 220; an edge covered by the
    // picture or cut off by the layout would not be reliably darker.
    EXPECT_LT(drawn.pixelColor(edge.at).lightness(), background - 20) << "the " << edge.side << " edge vanishes";
  }
}

TEST_F(CfgBoxTest, AFontTheCaptionsFitKeepsTheDesignsPixels) {
  QFont small("DejaVu Sans");
  // At 7 points the captions fit the design's own room, so the scale stays 1.0 and the plain pixel
  // numbers below hold. A font that needs more room would scale the layout and move them all.
  small.setPointSizeF(7);
  QApplication::setFont(small);
  package.directory.BannerImageSize = 100;
  CfgBox& box = open();
  EXPECT_EQ(box.layout().scaleX(), 1.0);
  EXPECT_EQ(box.size(), QSize(513, 381 - 15));
  // Places in the panel: under the banner strip of 69.
  auto placeOf = [&](const char* name) {
    QWidget* widget = control(name);
    return QRect(widget->mapTo(&box, QPoint(0, 0)), widget->size());
  };
  EXPECT_EQ(placeOf("PageControl"), QRect(10, 69 + 7, 399, 281));
  EXPECT_EQ(placeOf("btnAbout"), QRect(418, 69 + 28, 83, 25));
  EXPECT_EQ(placeOf("btnClose"), QRect(418, 69 + 263, 83, 25));
  EXPECT_EQ(placeOf("imgBanner"), QRect(22 + 1, 5 + 1, 468, 60));
  EXPECT_EQ(control("ImgPreviewTrans")->size(), QSize(119, 95));
  EXPECT_EQ(tabs()->tabBar()->tabRect(0).size(), QSize(76, 20));
}

TEST_F(CfgBoxTest, WithoutABannerThePanelIsTheStripsHeightLower) {
  package.directory.BannerImageSize = 100;
  CfgBox& withBanner = open();
  // The strip is scaled like the rest of the panel, so the expected difference has to go through
  // the same layout; the bare constant would fit only at a scale of 1.
  const int strip = withBanner.layout().scaled(QSize(0, kBannerStripHeight)).height();
  // Size and tab position are copied out before the second open(), so that the comparison does not
  // rely on the first panel still being there.
  const QSize high = withBanner.size();
  const int tabsTop = tabs()->mapTo(&withBanner, QPoint(0, 0)).y();
  EXPECT_TRUE(control("BannerPlaceHolderPanel")->isVisible());
  package.directory.BannerImageSize = 0;
  CfgBox& without = open();
  EXPECT_FALSE(control("BannerPlaceHolderPanel")->isVisible());
  EXPECT_EQ(without.size(), QSize(high.width(), high.height() - strip));
  EXPECT_EQ(tabs()->mapTo(&without, QPoint(0, 0)).y(), tabsTop - strip);
}

TEST_F(CfgBoxTest, TheSizeRadiosDecideThePositionGroupAndTheStoredStretch) {
  struct Case {
    std::vector<const char*> clicks;
    bool positionEnabled;
    int stretch;
  };
  // A random position adds one to the number of the size: rbSizeNone stores 2, and 3 with
  // rbPosRandom. Resize and stretch fill the group's place themselves: they disable it and drop a
  // random choice made before, so none, random, stretch ends at 1 and not at 2 or 3.
  const Case cases[] = {
      {{"rbSizeStretch"}, false, 1},
      {{"rbSizeNone"}, true, 2},
      {{"rbSizeNone", "rbPosRandom"}, true, 3},
      {{"rbSizeResizeBig", "rbPosRandom"}, true, 5},
      {{"rbSizeResizeBig", "rbPosRandom", "rbSizeResize"}, false, 0},
      {{"rbSizeNone", "rbPosRandom", "rbSizeStretch"}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks.back());
    // The store is not emptied between cases, so each panel starts from what the case before
    // stored. The rbSizeNone row that expects 2 therefore stands before the rows that click
    // rbPosRandom.
    open();
    for (const char* name : c.clicks) click(name);
    EXPECT_EQ(control("gbPosition")->isEnabled(), c.positionEnabled);
    EXPECT_EQ(control("rbPosRandom")->isEnabled(), c.positionEnabled);
    EXPECT_EQ(stored("Stretch"), c.stretch);
  }
}

TEST_F(CfgBoxTest, EveryControlStoresItsSetting) {
  package.directory.DefaultLoop = true;
  open();
  click("rbMixed");
  click("cbDesktop");
  click("cbMute");
  click("cbLoop");
  click("cbExitEscape");
  click("cbDisableDualMonitor");
  control<QSpinBox>("edSeconds")->setValue(42);
  control<QSlider>("tbEffectSpeed")->setValue(9);
  auto key = closeAndRead();
  EXPECT_EQ(key->readNumber("DisplayOrder"), 2);
  EXPECT_EQ(key->readNumber("DesktopStart"), 1);
  EXPECT_EQ(key->readNumber("Mute"), 1);
  EXPECT_EQ(key->readNumber("Loop"), 0);  // selected by default
  EXPECT_EQ(key->readNumber("ExitESC"), 1);
  EXPECT_EQ(key->readNumber("DisableTwoMonitors"), 1);
  EXPECT_EQ(key->readNumber("Seconds"), 42);
  EXPECT_EQ(key->readNumber("EffectSpeed"), 9);
}

TEST_F(CfgBoxTest, TheLastSelectedExitConditionCannotBeCleared) {
  package.directory.DefaultExitKeyboard = true;
  open();
  ASSERT_TRUE(checked("cbExitKeyboard"));
  // The refusal applies only while a single condition is selected. If another were on here, the
  // first click below would rightly clear cbExitKeyboard.
  ASSERT_FALSE(checked("cbExitMouseMove") || checked("cbExitMouseButton") || checked("cbExitEscape"));
  click("cbExitKeyboard");
  EXPECT_TRUE(checked("cbExitKeyboard"));
  click("cbExitEscape");
  click("cbExitKeyboard");
  EXPECT_FALSE(checked("cbExitKeyboard"));
  EXPECT_EQ(stored("ExitKeyboard"), 0);
  EXPECT_EQ(stored("ExitESC"), 1);
}

TEST_F(CfgBoxTest, AHiddenTabIsGoneButItsSettingsAreStillStored) {
  const char* pages[] = {"tsGeneral", "tsPosition", "tsEffects", "tsSound", "tsBehavior"};
  // Read by the same index as pages, so both arrays must keep the same order and hold kTabCount
  // entries.
  bool PackageDirectory::*flags[] = {&PackageDirectory::HideGeneralTab, &PackageDirectory::HidePositionTab,
                                     &PackageDirectory::HideEffectsTab, &PackageDirectory::HideSoundTab,
                                     &PackageDirectory::HideBehaviorTab};
  // Mute comes from the store, and Loop at first from the package's default. Both must pass
  // through a panel whose tab is hidden, also when the hidden tab is the sound tab that carries
  // them.
  store.openKey("Software\\Lumagrove\\Panel Test", true)->writeNumber("Mute", 1);
  for (int tab = 0; tab < kTabCount; ++tab) {
    SCOPED_TRACE(pages[tab]);
    package.directory = {};
    package.directory.*flags[tab] = true;
    package.directory.DefaultLoop = true;
    open();
    EXPECT_EQ(tabs()->count(), 4);
    // The page has left the tab widget, yet control() still finds it: its controls live on and
    // keep their values for storing.
    EXPECT_EQ(tabs()->indexOf(control(pages[tab])), -1);
    EXPECT_NE(tabs()->currentWidget(), control(pages[tab]));
    auto key = closeAndRead();
    EXPECT_EQ(key->readNumber("Mute"), 1);
    EXPECT_EQ(key->readNumber("Loop"), 1);
  }
}

TEST_F(CfgBoxTest, ThePackageShapesThePlaylistGroup) {
  struct Case {
    bool allowCustom;
    int melodies;
    int height;
    std::vector<const char*> shown;
    bool builtInEnabled;
    int useCustom;
  };
  // Without a custom playlist the three controls for choosing one vanish; with a single melody
  // shuffle and random go too. With no melody but a custom list allowed, the built-in choice is
  // disabled and 1 is stored. At a scale of 1 cbLoop, 75 above the group's bottom edge, has its
  // top at 84 in a group of 159, at 20 in one of 95 and at 36 in one of 111.
  const Case cases[] = {
      {true, 2, 159, {"rbPlayBuiltIn", "rbPlayMyOwn", "btnPlaylistEditor", "cbLoop", "cbShuffle", "cbPlayOneRandom"}, true, 0},
      {true, 0, 159, {"rbPlayBuiltIn", "rbPlayMyOwn", "btnPlaylistEditor", "cbLoop", "cbShuffle", "cbPlayOneRandom"}, false, 1},
      {false, 2, 95, {"cbLoop", "cbShuffle", "cbPlayOneRandom"}, true, 0},
      {false, 1, 111, {"cbLoop"}, true, 0},
  };
  const char* all[] = {"rbPlayBuiltIn", "rbPlayMyOwn", "btnPlaylistEditor", "cbLoop", "cbShuffle", "cbPlayOneRandom"};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "allow " << c.allowCustom << ", melodies " << c.melodies);
    package.directory.AllowCustomPlaylist = c.allowCustom;
    package.directory.MelodyCount = c.melodies;
    // The second row stores UseCustomPlaylist as 1, while the third expects 0.
    std::filesystem::remove(dir / "user.reg");  // nothing stored by the case before
    CfgBox& box = open();
    // isVisible() is true only when every parent is shown too, so the tab must be the current one
    // or all these controls would count as hidden.
    tabs()->setCurrentWidget(control("tsSound"));
    for (const char* name : all) {
      EXPECT_EQ(control(name)->isVisible(), std::count(c.shown.begin(), c.shown.end(), std::string_view(name)) > 0) << name;
    }
    // Edges are scaled, not lengths: a length may come out a pixel apart.
    EXPECT_NEAR(control("gbPlaylist")->height(), box.layout().scaled(QSize(0, c.height)).height(), 1);
    // The boxes keep their distance from the group's bottom edge.
    EXPECT_NEAR(control("gbPlaylist")->height() - control("cbLoop")->y(), box.layout().scaled(QSize(0, 75)).height(), 1);
    EXPECT_EQ(control("rbPlayBuiltIn")->isEnabled(), c.builtInEnabled);
    if (!c.builtInEnabled) click("rbPlayBuiltIn");  // cannot be chosen
    EXPECT_EQ(checked("rbPlayMyOwn"), c.useCustom == 1);
    EXPECT_EQ(stored("UseCustomPlaylist"), c.useCustom);
  }
}

TEST_F(CfgBoxTest, TheDualMonitorGroupOnlyWithMoreThanOneMonitor) {
  for (int monitors : {1, 2, 3}) {
    open(monitors);
    tabs()->setCurrentWidget(control("tsBehavior"));
    EXPECT_EQ(control("gbDualMonitor")->isVisible(), monitors > 1) << monitors;
  }
}

TEST_F(CfgBoxTest, TheWebsiteButtonOnlyWithAnAddress) {
  open();
  EXPECT_FALSE(control("btnWebsite")->isVisible());
  package.strings[kWebsite] = PackageText("example.org");
  open();
  EXPECT_TRUE(control("btnWebsite")->isVisible());
}

TEST_F(CfgBoxTest, TheEffectListRoundTripsThroughTheStore) {
  // Each byte is one effect number, counted from 1, in no required order: 3, 1 and 120 check rows
  // 2, 0 and 119. The x also ends the escape before it; a hexadecimal digit there would be read as
  // part of it.
  store.openKey("Software\\Lumagrove\\Panel Test", true)->writeString("Effect", "\x03\x01x");  // x: effect 120
  ParseTextTable("Screen Saver\r\nSlide From Left=Schieben von links", "Screen Saver");
  open();
  auto* list = control<QListWidget>("lbEffects");
  ASSERT_EQ(list->count(), kEffectCount);
  for (int row = 0; row < kEffectCount; ++row) {
    EXPECT_EQ(list->item(row)->text().toStdString(), EffectName(row + 1));  // never translated
    EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, row == 0 || row == 2 || row == 119) << row;
  }
  // A click on row 4's check box checks it.
  tabs()->setCurrentWidget(control("tsEffects"));
  const QRect row4 = list->visualItemRect(list->item(4));
  // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport.
  // Eight pixels from the left edge lies on the check box; further right the click would fall on
  // the text.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row4.left() + 8, row4.center().y()));
  EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
  // Storing goes by row and not by the order read: rows 0, 2, 4 and 119 give 1, 3, 5 and 120.
  EXPECT_EQ(closeAndRead()->readString("Effect"), "\x01\x03\x05x");
  click("btnSelectAll");
  EXPECT_EQ(closeAndRead()->readString("Effect").size(), 120u);
  click("btnSelectNone");
  EXPECT_EQ(closeAndRead()->readString("Effect"), "");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
}

TEST_F(CfgBoxTest, CaptionsComeFromTheTextTableWithTheirSuffixes) {
  ParseTextTable(
      "Screen Saver\r\nAbout=Info\r\nWebsite=Netzseite\r\nGeneral=Allgemein\r\n&Resize to fit screen=&Anpassen\r\n"
      "Dual Monitor Support=Zwei Bildschirme\r\nSelect None=Keine\r\nBehavior=Verhalten",
      "Screen Saver");
  package.strings[kWebsite] = PackageText("example.org");
  open();
  // The table is asked for the bare caption, "About", and the dots are added after translation; a
  // translation therefore must not bring its own.
  EXPECT_EQ(control<QPushButton>("btnAbout")->text(), "Info...");
  EXPECT_EQ(control<QPushButton>("btnWebsite")->text(), "Netzseite...");
  EXPECT_EQ(tabs()->tabText(0), "Allgemein");
  EXPECT_EQ(control<QGroupBox>("GroupBox10")->title(), "Allgemein");
  EXPECT_EQ(control<QRadioButton>("rbSizeResize")->text(), "&Anpassen *");
  // Without an entry the English caption stays, and the suffix is still added.
  EXPECT_EQ(control<QRadioButton>("rbSizeResizeBig")->text(), "Resize &only if too big to fit screen *");
  EXPECT_EQ(control<QPushButton>("btnSelectNone")->text(), "Keine");
  EXPECT_EQ(tabs()->tabText(4), "Verhalten");
  EXPECT_EQ(control<QGroupBox>("gbDualMonitor")->title(), "Dual Monitor Support");  // never translated
  EXPECT_EQ(control<QPushButton>("btnClose")->text(), "Close");
}

TEST_F(CfgBoxTest, ADamagedSettingsFileIsNamedUnderTheControls) {
  package.directory.BannerImageSize = 0;
  const QSize normal = open().size();
  // The key on the third line lacks its closing bracket, so reading fails there; the notice is
  // expected to name the file with ":3:" behind it.
  testing::writeText(dir / "user.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\nx\n");
  CfgBox& box = open();
  ASSERT_TRUE(settingsDamage.has_value());
  auto* notice = box.findChild<QLabel*>("lblSettingsDamaged");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains(QString::fromStdString((dir / "user.reg").string() + ":3:")));
  // The notice takes room of its own below the place where the undamaged panel ended, so the panel
  // grows in height and not in width.
  EXPECT_GE(notice->y(), normal.height());
  EXPECT_GE(box.height(), notice->geometry().bottom());
  EXPECT_EQ(box.width(), normal.width());
}

}  // namespace
}  // namespace lumagrove
