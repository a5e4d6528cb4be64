// SPDX-License-Identifier: GPL-3.0-or-later
// The effect preview of the Effects tab: a click on the list asks for the
// clicked row's effect; a timer starts it on the preview picture once no
// transition runs, alternately towards the first and the second of two
// fixed pictures.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

class QListWidget;

namespace lumagrove {

class ShowImage;

// The preview's size and pacing.
inline constexpr QSize kPreviewPictureSize{119, 95};
inline constexpr int kPreviewTimerMs = 200;
inline constexpr int kPreviewSteps = 32;
inline constexpr int kPreviewFrameTime = 10;

// The two fixed pictures, ImgPT1 and ImgPT2: a dusk over water and a green
// hillside under a blue sky, clearly different everywhere.
QImage previewPicture1();
QImage previewPicture2();

class EffectPreview final : public QObject {
 public:
  EffectPreview(QListWidget& lbEffects, ShowImage& ImgPreviewTrans);

  // The preview shows the second picture and the timer runs.
  void start();
  void stop() { tmrPreviewTrans.stop(); }

  // Any click on the list, on a row or its check box: the running preview
  // stops and the current row's effect comes next.
  void lbEffectsClick();
  void tmrPreviewTransTimer();

  QTimer tmrPreviewTrans;
  bool PreviewPending = false;
  bool PreviewToggle = false;
  const QImage ImgPT1;
  const QImage ImgPT2;

 private:
  QListWidget& lbEffects_;
  ShowImage& ImgPreviewTrans_;
};

}  // namespace lumagrove
