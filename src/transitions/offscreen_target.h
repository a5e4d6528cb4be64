// SPDX-License-Identifier: GPL-3.0-or-later
// A transition target that is a picture in memory: for the effect preview,
// the effect renderer and tests. It can tell where frames end and which
// copies each frame made.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "platform/transition_target.h"

namespace lumagrove {

struct RecordedCopy {
  CopySource source;
  QRect from;
  QRect to;
};

class OffscreenTarget final : public TransitionTarget {
 public:
  explicit OffscreenTarget(QImage initial) : image_(initial.convertToFormat(QImage::Format_ARGB32)) {}

  QSize targetSize() const override { return image_.size(); }
  QImage snapshot() const override { return image_; }
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) override;
  void frameEnded() override;

  // Called at the end of every frame with the copies that frame made.
  void observeFrames(std::function<void(const QImage&, const std::vector<RecordedCopy>&)> observer) {
    frameObserver_ = std::move(observer);
  }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
  std::vector<RecordedCopy> copies_;
  std::function<void(const QImage&, const std::vector<RecordedCopy>&)> frameObserver_;
};

}  // namespace lumagrove
