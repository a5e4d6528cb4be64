// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor, driven as a user drives it.
#include "sound/playlist_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "fake_player.h"
#include "files.h"

namespace lumagrove {
namespace {

using testing::FakePlayer;
using testing::TempDir;

// Drives the playlist editor through its real buttons and list, then checks the rows, the selected
// row, the enabled buttons and what reached the fake player. A click that opens a dialog blocks
// until that dialog closes, so the code that answers the dialog is queued on a zero timer before
// the click. Each test gets its own folder, player and window, so no rows or played files carry
// over between tests.
class PlaylistWindowTest : public ::testing::Test {
 protected:
  // The next Add's dialog: opened in `folder`? then `names` chosen there.
  void chooseInNextDialog(const std::vector<std::string>& names, QString* openedIn = nullptr) {
    // The timer fires only once an event loop runs, which here is the dialog's own loop inside the
    // click, so this must be called before the click. The lambda outlives this call, hence `names`
    // is captured by value, and `openedIn` has to stay alive until the click returns.
    QTimer::singleShot(0, [this, names, openedIn] {
      auto* dialog = window_.findChild<QFileDialog*>("OpenMelodyDlg");
      ASSERT_NE(dialog, nullptr);
      // Read before the next line changes the folder, or it would always report the test's own
      // folder.
      if (openedIn) *openedIn = dialog->directory().absolutePath();
      dialog->setDirectory(QString::fromStdString(dir_.path().string()));
      QString typed;
      // Several files are typed as quoted names separated by spaces, such as "b.mid" "a.mp3",
      // which is how Qt's file dialog reads a multiple choice.
      for (const auto& name : names) typed += "\"" + QString::fromStdString(name) + "\" ";
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed.trimmed());
      // QFileDialog::accept is protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }
  std::vector<std::string> pathsOf(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back((dir_ / name).string());
    return paths;
  }
  // Add and Close must be enabled whichever state is asked for, so passing false checks the empty
  // list's state, not that everything is off.
  bool allButAddAndCloseEnabled(bool enabled) {
    for (auto* b : {window_.btnMelodyDelete, window_.btnMelodyDelAll, window_.btnMelodyUp, window_.btnMelodyDown,
                    window_.btnPlay, window_.btnStop}) {
      if (b->isEnabled() != enabled) return false;
    }
    return window_.btnMelodyAdd->isEnabled() && window_.btnClose->isEnabled();
  }

  // The order matters: window_ is constructed from player_, so player_ must be declared before it.
  TempDir dir_;
  FakePlayer player_;
  TPlaylistWindow window_{player_};
};

TEST_F(PlaylistWindowTest, OpensCentredOnTheScreenNotAtItsParentsCorner) {
  QWidget panel;
  panel.setGeometry(0, 0, 300, 200);
  panel.show();
  TPlaylistWindow editor(player_, &panel);
  // Queued before exec(), which would otherwise block with nobody to close the window.
  QTimer::singleShot(0, &editor, [&] { editor.accept(); });
  editor.exec();
  const QRect screen = panel.screen()->geometry();
  // Two pixels of slack absorb the rounding of centres when a width or height is even.
  EXPECT_LE((editor.geometry().center() - screen.center()).manhattanLength(), 2)
      << "at " << editor.x() << "," << editor.y() << " on a screen of " << screen.width() << "x" << screen.height();
}

TEST_F(PlaylistWindowTest, AddAppendsEveryChosenFileInOrderAndStartsNextTimeInTheirFolder) {
  for (const char* name : {"a.mp3", "b.mid", "c.wav"}) testing::writeText(dir_ / name, "x");
  EXPECT_TRUE(allButAddAndCloseEnabled(false));
  chooseInNextDialog({"b.mid", "a.mp3"});
  window_.btnMelodyAdd->click();
  // The names were chosen out of alphabetical order, so a list that sorted them would fail here.
  EXPECT_EQ(window_.rows(), pathsOf({"b.mid", "a.mp3"}));
  EXPECT_TRUE(allButAddAndCloseEnabled(true));
  EXPECT_EQ(window_.lbMelodies->currentRow(), 0);
  QString openedIn;
  chooseInNextDialog({"b.mid"}, &openedIn);
  window_.btnMelodyAdd->click();
  EXPECT_EQ(openedIn.toStdString(), dir_.path().string());
  EXPECT_EQ(window_.rows(), pathsOf({"b.mid", "a.mp3", "b.mid"}));  // duplicates are allowed
}

TEST_F(PlaylistWindowTest, RemovingSelectsTheRowInItsPlaceAndTheLastRemovalDisablesTheButtons) {
  window_.setRows({"/one", "/two", "/three"});
  window_.lbMelodies->setCurrentRow(2);
  // Row 2 is the last, so nothing moves into its place and the selection falls back to row 1.
  // Removing row 0 below is the other case: "/two" moves up into it and is selected.
  window_.btnMelodyDelete->click();
  EXPECT_EQ(window_.rows(), (std::vector<std::string>{"/one", "/two"}));
  EXPECT_EQ(window_.lbMelodies->currentRow(), 1);
  window_.lbMelodies->setCurrentRow(0);
  window_.btnMelodyDelete->click();
  EXPECT_EQ(window_.lbMelodies->currentItem()->text(), "/two");
  window_.btnMelodyDelete->click();
  EXPECT_TRUE(window_.rows().empty());
  EXPECT_TRUE(allButAddAndCloseEnabled(false));
  window_.setRows({"/a", "/b"});
  window_.btnMelodyDelAll->click();
  EXPECT_TRUE(window_.rows().empty());
  EXPECT_TRUE(allButAddAndCloseEnabled(false));
}

TEST_F(PlaylistWindowTest, MovingUpAndDownKeepsTheRowSelectedAndStopsAtTheEnds) {
  window_.setRows({"/a", "/b", "/c"});
  window_.lbMelodies->setCurrentRow(0);
  // Moving the first row up must change nothing, and so must moving the last row down further on.
  window_.btnMelodyUp->click();
  EXPECT_EQ(window_.rows(), (std::vector<std::string>{"/a", "/b", "/c"}));
  window_.btnMelodyDown->click();
  EXPECT_EQ(window_.rows(), (std::vector<std::string>{"/b", "/a", "/c"}));
  EXPECT_EQ(window_.lbMelodies->currentRow(), 1);
  window_.lbMelodies->setCurrentRow(2);
  window_.btnMelodyDown->click();
  EXPECT_EQ(window_.rows(), (std::vector<std::string>{"/b", "/a", "/c"}));
  window_.btnMelodyUp->click();
  EXPECT_EQ(window_.rows(), (std::vector<std::string>{"/b", "/c", "/a"}));
  EXPECT_EQ(window_.lbMelodies->currentRow(), 1);
}

TEST_F(PlaylistWindowTest, PlayPreviewsAFileAndSaysSoWhenItIsGone) {
  testing::writeText(dir_ / "here.mp3", "x");
  window_.setRows(pathsOf({"here.mp3", "gone.mp3"}));
  window_.btnPlay->click();
  EXPECT_EQ(player_.played, pathsOf({"here.mp3"}));
  window_.btnStop->click();
  EXPECT_FALSE(player_.playing);

  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Queued before the click, because the message box blocks it. Text and icon are copied out while
  // the box is still open and checked after the click returns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    icon = box->icon();
    box->accept();
  });
  window_.lbMelodies->setCurrentRow(1);
  window_.btnPlay->click();
  EXPECT_EQ(text, "Specified file does not exist.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  // Still the one entry from the first Play: the missing file was never handed to the player.
  EXPECT_EQ(player_.played.size(), 1u);
}

}  // namespace
}  // namespace lumagrove
