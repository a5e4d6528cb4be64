// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/playlist_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "package/captions.h"
#include "platform/qt/control_captions.h"

namespace lumagrove {
namespace {

// A button with a caption (set by RenameFormControls) or a glyph.
QPushButton* button(QWidget* parent, const char* name, const QRect& place, QStyle::StandardPixmap glyph) {
  // The parent owns the button and deletes it, so callers may keep the plain pointer.
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(place);
  // SP_CustomBase is no real icon here; it marks a button that shows a caption instead of a glyph.
  if (glyph != QStyle::SP_CustomBase) b->setIcon(parent->style()->standardIcon(glyph));
  return b;
}

}  // namespace

// Centres the window each time it is shown, on the parent's screen or, without a parent, on the
// primary one. At 486 by 320 the top left corner lands 243 left of and 160 above the screen's
// centre.
void TPlaylistWindow::showEvent(QShowEvent* event) {
  const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (shownOn) move(shownOn->geometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

// Builds the controls at fixed places, sets their captions, then wires the clicks to the handlers.
// The order matters: captions need the controls to exist, and updateButtons() at the end touches
// both the list and the buttons.
TPlaylistWindow::TPlaylistWindow(MediaPlayer& player, QWidget* parent) : QDialog(parent), MPlay(player) {
  setFixedSize(486, 320);
  lbMelodies = new QListWidget(this);
  lbMelodies->setObjectName("lbMelodies");
  lbMelodies->setGeometry(16, 16, 353, 289);
  lbMelodies->setUniformItemSizes(true);
  lbMelodies->setStyleSheet("QListWidget::item { height: 16px; padding-left: 2px; }");
  btnMelodyAdd = button(this, "btnMelodyAdd", {384, 16, 89, 25}, QStyle::SP_CustomBase);
  btnMelodyDelete = button(this, "btnMelodyDelete", {384, 48, 89, 25}, QStyle::SP_CustomBase);
  btnMelodyDelAll = button(this, "btnMelodyDelAll", {384, 80, 89, 25}, QStyle::SP_CustomBase);
  btnMelodyUp = button(this, "btnMelodyUp", {384, 112, 41, 25}, QStyle::SP_ArrowUp);
  btnMelodyDown = button(this, "btnMelodyDown", {432, 112, 41, 25}, QStyle::SP_ArrowDown);
  lblSoundPreview = new QLabel(this);
  lblSoundPreview->setObjectName("lblSoundPreview");
  lblSoundPreview->move(392, 184);
  btnPlay = button(this, "btnPlay", {384, 208, 41, 25}, QStyle::SP_MediaPlay);
  btnStop = button(this, "btnStop", {432, 208, 41, 25}, QStyle::SP_MediaStop);
  btnClose = button(this, "btnClose", {384, 280, 89, 25}, QStyle::SP_CustomBase);
  RenameFormControls();
  // Measured only after the captions are set, so that the label fits its final text.
  lblSoundPreview->adjustSize();
  btnClose->setDefault(true);
  // Qt makes the push buttons of a dialog auto-default, so Enter would press whichever has the
  // focus. That is switched off for the whole row, and Close alone gets it back below.
  for (auto* b : {btnMelodyAdd, btnMelodyDelete, btnMelodyDelAll, btnMelodyUp, btnMelodyDown, btnPlay, btnStop,
                  btnClose}) {
    b->setAutoDefault(false);
  }
  btnClose->setAutoDefault(true);
  connect(btnMelodyAdd, &QPushButton::clicked, this, [this] { btnMelodyAddClick(); });
  connect(btnMelodyDelete, &QPushButton::clicked, this, [this] { btnMelodyDeleteClick(); });
  connect(btnMelodyDelAll, &QPushButton::clicked, this, [this] { btnMelodyDelAllClick(); });
  connect(btnMelodyUp, &QPushButton::clicked, this, [this] { btnMelodyUpClick(); });
  connect(btnMelodyDown, &QPushButton::clicked, this, [this] { btnMelodyDownClick(); });
  connect(btnPlay, &QPushButton::clicked, this, [this] { btnPlayClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  updateButtons();
}

void TPlaylistWindow::RenameFormControls() { setControlCaptions(*this, captionsOf(kPlaylistForm)); }

// Replaces the whole list. Filling it selects nothing by itself; updateButtons() then selects the
// first row.
void TPlaylistWindow::setRows(const std::vector<std::string>& rows) {
  lbMelodies->clear();
  for (const auto& row : rows) lbMelodies->addItem(QString::fromStdString(row));
  updateButtons();
}

// Reads the list back in its displayed order, so moves, additions and deletions made in the window
// are all reflected.
std::vector<std::string> TPlaylistWindow::rows() const {
  std::vector<std::string> out;
  for (int i = 0; i < lbMelodies->count(); ++i) out.push_back(lbMelodies->item(i)->text().toStdString());
  return out;
}

// Run after whatever may change the number of rows. Moving a row up or down keeps the number, so
// those handlers leave it out.
void TPlaylistWindow::updateButtons() {
  const bool any = lbMelodies->count() > 0;
  for (auto* b : {btnMelodyDelete, btnMelodyDelAll, btnMelodyUp, btnMelodyDown, btnPlay, btnStop}) b->setEnabled(any);
  // Gives the delete, move and play handlers a row to work on as soon as the list has one; an
  // existing selection is kept.
  if (any && lbMelodies->currentRow() < 0) lbMelodies->setCurrentRow(0);
}

QStringList TPlaylistWindow::melodyFilters() {
  // The audio files' filter also takes Ogg (Vorbis and Opus) and FLAC, which
  // the player plays, and MIDI files under their longer name.
  return {"Audio Files (*.wav *.mid *.midi *.mp3 *wma *.ogg *.oga *.opus *.flac *.m4a *.aac *.aif *.aiff)", "MIDI Files (*.mid *.midi)",
          "MP3 Files (*.mp3)", "Wave Files (*.wav)", "Windows Media Audio (*wma)"};
}

void TPlaylistWindow::btnMelodyAddClick() {
  QFileDialog OpenMelodyDlg(this);
  OpenMelodyDlg.setObjectName("OpenMelodyDlg");
  OpenMelodyDlg.setOption(QFileDialog::DontUseNativeDialog);
  // Several files can be picked at once.
  OpenMelodyDlg.setFileMode(QFileDialog::ExistingFiles);
  OpenMelodyDlg.setNameFilters(melodyFilters());
  if (!startFolder_.isEmpty()) OpenMelodyDlg.setDirectory(startFolder_);
  if (OpenMelodyDlg.exec() == QDialog::Accepted) {
    const QStringList files = OpenMelodyDlg.selectedFiles();
    // Appended at the end as absolute paths, so an entry does not depend on the working folder. A
    // file already in the list is added again.
    for (const QString& file : files) lbMelodies->addItem(QFileInfo(file).absoluteFilePath());
    // The next dialog opens in this folder; a cancelled one leaves the remembered folder as it
    // was.
    if (!files.isEmpty()) startFolder_ = QFileInfo(files.front()).absolutePath();
  }
  updateButtons();
}

void TPlaylistWindow::btnMelodyDeleteClick() {
  const int row = lbMelodies->currentRow();
  if (row >= 0) {
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete lbMelodies->takeItem(row);
    // Keeps the selection in place for repeated deletes: of 5 rows, deleting row 1 selects the row
    // that slid into 1, and deleting row 4 selects min(4, 3) = 3.
    if (lbMelodies->count() > 0) lbMelodies->setCurrentRow(std::min(row, lbMelodies->count() - 1));
  }
  updateButtons();
}

void TPlaylistWindow::btnMelodyDelAllClick() {
  lbMelodies->clear();
  updateButtons();
}

void TPlaylistWindow::btnMelodyUpClick() {
  const int row = lbMelodies->currentRow();
  // Covers both no selection (-1) and the top row, which cannot go higher.
  if (row <= 0) return;
  // The item is taken out before it is inserted again, and rows above it keep their numbers.
  // Moving row 2 puts it at 1, and the old row 1 becomes 2.
  lbMelodies->insertItem(row - 1, lbMelodies->takeItem(row));
  lbMelodies->setCurrentRow(row - 1);
}

void TPlaylistWindow::btnMelodyDownClick() {
  const int row = lbMelodies->currentRow();
  if (row < 0 || row + 1 >= lbMelodies->count()) return;
  // Once the item is out, the row below slides up into its place, so row + 1 lies just past that
  // one. Moving row 1 of 4: old row 2 becomes 1 and the item goes in at 2.
  lbMelodies->insertItem(row + 1, lbMelodies->takeItem(row));
  // Taking the item out moved the selection, so it is set again; repeated clicks carry the same
  // entry along.
  lbMelodies->setCurrentRow(row + 1);
}

void TPlaylistWindow::btnPlayClick() {
  QListWidgetItem* item = lbMelodies->currentItem();
  if (!item) return;
  const std::string path = item->text().toStdString();
  // Tested before the player is touched, so a preview already playing goes on when the chosen file
  // is missing.
  if (!QFileInfo(item->text()).isFile()) {
    QMessageBox::critical(this, QCoreApplication::applicationName(), "Specified file does not exist.");
    return;
  }
  try {
    // Ends the preview before, if one is open, so that the player can take a new file.
    MPlay.close();
    MPlay.setFileName(path);
    MPlay.open();
    MPlay.play();
  } catch (const MediaError& error) {
    // A file the player rejects is reported and its row stays in the list. Only MediaError is
    // handled here.
    QMessageBox::critical(this, QCoreApplication::applicationName(), QString::fromStdString(error.what()));
  }
}

// Closes the player but leaves the file alone, unlike the entry sounds, whose temporary copies are
// deleted.
void TPlaylistWindow::btnStopClick() { MPlay.close(); }

}  // namespace lumagrove
