// SPDX-License-Identifier: GPL-3.0-or-later
// Hands a render's pictures and sound to the media writer on a thread of its
// own, so that the show draws its next frames while the encoder works. At
// most a few jobs wait: a show that draws faster than the encoder encodes
// waits for it, and memory stays bounded.
#pragma once

#include <QImage>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/media_writer.h"
#include "platform/sound_file.h"

namespace lumagrove {

class BackgroundWriter {
 public:
  // What the render's own frames may take at most: those waiting here, the
  // one the encoder reads and the one being drawn.
  static constexpr std::size_t kBytesInFlight = 256u << 20;
  // How many jobs may wait for frames of `size`: up to 4, as many as
  // kBytesInFlight leaves room for, and never none.
  static std::size_t DepthFor(QSize size);

  explicit BackgroundWriter(MediaWriter& writer, std::size_t depth = 4);
  // Stops the thread; what still waits is dropped.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Never throw: after a failure of the writer, jobs are dropped.
  void pictures(const QImage& picture, int64_t count, bool changed);
  void sound(StereoSamples samples);
  bool failed();
  // Waits for every job, then completes the file; the writer's failure, if
  // any, is thrown from here.
  void finish();

 private:
  struct Job {
    QImage picture;  // null: the picture before, again
    int64_t count = 0;
    StereoSamples sound;
  };
  void push(Job job);
  void work();
  void rethrow();

  MediaWriter& writer_;
  std::size_t depth_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  bool busy_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace lumagrove
