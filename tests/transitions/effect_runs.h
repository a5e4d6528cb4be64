// SPDX-License-Identifier: GPL-3.0-or-later
// Running one effect to its end on an offscreen target, recording its frames.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "transitions/offscreen_target.h"

namespace lumagrove::testing {

// Two clearly different pictures: the old one dark and striped, the new one
// a light gradient, so that any pixel left from the old shows.
QImage oldPicture(QSize size);
QImage newPicture(QSize size);

struct EffectRun {
  int effect = 0;                                 // the effect the worker drew
  int frames = 0;                                 // frame ends seen, the final repaint's included
  std::vector<std::vector<RecordedCopy>> copies;  // per frame
  QImage beforeFinal;                             // the target before the final repaint
  QImage last;                                    // the target at the end
  std::vector<QImage> images;                     // after every frame, when asked for
};

// Runs `effect` from oldPicture to newPicture at frame time 0.
EffectRun runEffect(int effect, QSize size, int steps, bool keepImages = false);

// The copies of every frame as text, "new (0,0 10x5)->(0,0 10x5)", for comparing runs.
std::vector<std::string> copiesOf(const EffectRun& run);

}  // namespace lumagrove::testing
