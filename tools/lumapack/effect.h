// SPDX-License-Identifier: GPL-3.0-or-later
// `lumapack effect`: one transition rendered offscreen, every frame written
// out as a picture, with the copies each frame made.
#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <ostream>

namespace lumagrove::lumapack {

struct EffectRequest {
  int effect = 1;
  QSize size{320, 240};
  int steps = 32;
  std::filesystem::path out;
  std::optional<std::filesystem::path> oldPicture;  // default: generated
  std::optional<std::filesystem::path> newPicture;
};

// Writes frame-0001.png, ... (the target after each frame, the final repaint
// last) and frames.json into `out`. Returns the number of frames. Throws
// std::runtime_error for a picture that cannot be read.
int renderEffect(const EffectRequest& request, std::ostream& out);

// The two pictures used when none are given: clearly different.
QImage generatedOldPicture(QSize size);
QImage generatedNewPicture(QSize size);

}  // namespace lumagrove::lumapack
