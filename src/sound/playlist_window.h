// SPDX-License-Identifier: GPL-3.0-or-later
// TPlaylistWindow, "My Playlist": the editor of the user's own playlist,
// with a preview through a player of its own.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "platform/media_player.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lumagrove {

class TPlaylistWindow final : public QDialog {
 public:
  // `MPlay` plays the previews; the window does not own it.
  TPlaylistWindow(MediaPlayer& MPlay, QWidget* parent = nullptr);

  // The captions from the package's text table.
  void RenameFormControls();

  void setRows(const std::vector<std::string>& rows);
  std::vector<std::string> rows() const;

  // The button state rule, after loading, adding and removing.
  void updateButtons();

  // The handlers, also for tests.
  void btnMelodyAddClick();
  void btnMelodyDeleteClick();
  void btnMelodyDelAllClick();
  void btnMelodyUpClick();
  void btnMelodyDownClick();
  void btnPlayClick();
  void btnStopClick();

  // The filter of the file dialog, as Qt writes filters.
  static QStringList melodyFilters();

  QListWidget* lbMelodies;
  QPushButton* btnMelodyAdd;
  QPushButton* btnMelodyDelete;
  QPushButton* btnMelodyDelAll;
  QPushButton* btnMelodyUp;
  QPushButton* btnMelodyDown;
  QLabel* lblSoundPreview;
  QPushButton* btnPlay;
  QPushButton* btnStop;
  QPushButton* btnClose;

 protected:
  // Opens centred on the screen of its parent (or the primary screen).
  void showEvent(QShowEvent* event) override;

 private:
  MediaPlayer& MPlay;
  QString startFolder_;  // where the next Add starts
};

}  // namespace lumagrove
