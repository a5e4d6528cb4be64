// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/effect_preview.h"

#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

#include "platform/qt/show_image.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// Paints two fixed pictures and plays a requested effect between them. A click on the list only
// sets TransAbort and PreviewPending; the timer's tick does the work, starting the transition once
// none is running. PreviewToggle chooses the target picture and flips after each start. start()
// has to run first, as it puts up the second picture and sets the timer going.
QImage blankPicture() {
  QImage picture(kPreviewPictureSize, QImage::Format_ARGB32);
  picture.fill(Qt::black);
  return picture;
}

}  // namespace

QImage previewPicture1() {
  QImage picture = blankPicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 60);
  sky.setColorAt(0, QColor(0x3A, 0x1C, 0x71));
  sky.setColorAt(1, QColor(0xFF, 0x8C, 0x42));
  painter.fillRect(0, 0, 119, 60, sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xFF, 0xD8, 0x6B));
  painter.drawEllipse(QPointF(84, 52), 14, 14);
  painter.fillRect(0, 60, 119, 35, QColor(0x1E, 0x2A, 0x5A));
  painter.setPen(QPen(QColor(0xFF, 0xC8, 0x70), 2));
  // The streaks widen towards the bottom: at y = 66 the line runs from x = 67 to 101, at y = 94
  // from 53 to 115.
  for (int y = 66; y < 95; y += 7) painter.drawLine(70 - (y - 60) / 2, y, 98 + (y - 60) / 2, y);
  return picture;
}

QImage previewPicture2() {
  QImage picture = blankPicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(0, 0, 119, 95, QColor(0x7E, 0xC8, 0xF2));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(14, 14, 30, 12));
  painter.drawEllipse(QRectF(28, 8, 24, 14));
  QPainterPath hill;
  hill.moveTo(0, 64);
  hill.cubicTo(30, 40, 80, 44, 119, 58);
  hill.lineTo(119, 95);
  hill.lineTo(0, 95);
  hill.closeSubpath();
  painter.fillPath(hill, QColor(0x3F, 0xA3, 0x4D));
  painter.setBrush(QColor(0x2C, 0x6E, 0x35));
  // The middle tree stands 6 pixels higher, as the hill rises there.
  for (int x : {22, 40, 96}) painter.drawEllipse(QPointF(x, 60 - (x == 40 ? 6 : 0)), 7, 9);
  return picture;
}

// Both pictures are painted once here. The list and the preview picture are held by reference and
// must outlive this object.
EffectPreview::EffectPreview(QListWidget& lbEffects, ShowImage& ImgPreviewTrans)
    : ImgPT1(previewPicture1()), ImgPT2(previewPicture2()), lbEffects_(lbEffects), ImgPreviewTrans_(ImgPreviewTrans) {
  tmrPreviewTrans.setInterval(kPreviewTimerMs);
  connect(&tmrPreviewTrans, &QTimer::timeout, this, [this] { tmrPreviewTransTimer(); });
}

void EffectPreview::start() {
  ImgPreviewTrans_.showNow(ImgPT2);
  tmrPreviewTrans.start();
}

void EffectPreview::lbEffectsClick() {
  TransAbort = true;
  PreviewPending = true;
}

void EffectPreview::tmrPreviewTransTimer() {
  // A request made during a transition stays pending, so several clicks before the next free tick
  // start one effect, that of the row current at that tick.
  if (TransitionRunning() || !PreviewPending) return;
  const int row = lbEffects_.currentRow();
  // With no current row the request is kept for a later tick.
  if (row < 0) return;
  // Cleared before the call, so that a click handled while DoTransition runs would set it again
  // and not be lost.
  PreviewPending = false;
  // Effects count from 1 and rows from 0: row 0 passes 1.
  DoTransition(ImgPreviewTrans_, PreviewToggle ? ImgPT2 : ImgPT1, row + 1, kPreviewFrameTime, kPreviewSteps, false);
  PreviewToggle = !PreviewToggle;
}

}  // namespace lumagrove
