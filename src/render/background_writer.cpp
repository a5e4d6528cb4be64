// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/background_writer.h"

#include <algorithm>

namespace lumagrove {

// Queues pictures and sound for one worker thread, which feeds the media writer in the order
// pushed. push blocks while the queue is full, mutex_ guards the queue and its flags, and changed_
// wakes both sides. A failure is kept in error_, empties the queue and is thrown by finish.
// DepthFor sizes the queue: 4 frames of 5120x2880 fit in kBytesInFlight, less 2 leaves a depth of
// 2; at 7680x4320 only 2 fit, so the minimum of 1 applies.
std::size_t BackgroundWriter::DepthFor(QSize size) {
  constexpr std::size_t kMostJobs = 4;
  constexpr std::size_t kFramesBesideTheJobs = 2;  // the encoder's and the one being drawn
  const std::size_t frameBytes = static_cast<std::size_t>(std::max(size.width(), 1)) * std::max(size.height(), 1) * 4;
  const std::size_t frames = kBytesInFlight / frameBytes;
  return std::clamp<std::size_t>(frames > kFramesBesideTheJobs ? frames - kFramesBesideTheJobs : 0, 1, kMostJobs);
}

BackgroundWriter::BackgroundWriter(MediaWriter& writer, std::size_t depth)
    : writer_(writer), depth_(depth), thread_([this] { work(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  // A job already being written is completed before the thread ends, so this can wait for the
  // encoder. The writer's finish is not called from here.
  thread_.join();
}

void BackgroundWriter::rethrow() {
  if (error_) std::rethrow_exception(error_);
}

void BackgroundWriter::push(Job job) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.size() < depth_ || error_; });
  if (error_) return;
  jobs_.push_back(std::move(job));
  changed_.notify_all();
}

void BackgroundWriter::pictures(const QImage& picture, int64_t count, bool changed) {
  push({changed ? picture : QImage(), count, {}});
}

void BackgroundWriter::sound(StereoSamples samples) { push({QImage(), 0, std::move(samples)}); }

bool BackgroundWriter::failed() {
  std::lock_guard lock(mutex_);
  return error_ != nullptr;
}

void BackgroundWriter::finish() {
  {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: busy_ covers the job that was taken off it but is still being
    // written.
    changed_.wait(lock, [this] { return (jobs_.empty() && !busy_) || error_; });
    rethrow();
  }
  writer_.finish();
}

void BackgroundWriter::work() {
  for (;;) {
    // Declared inside the loop so that the picture is let go before the next wait, and its pixels
    // can be reused.
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (closing_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
    }
    changed_.notify_all();
    try {
      if (!job.sound.empty()) {
        // The samples are interleaved stereo, so 2048 values make 1024 sample pairs.
        writer_.writeSound(job.sound.data(), static_cast<int64_t>(job.sound.size() / 2));
      } else if (!job.picture.isNull()) {
        writer_.writePicture(job.picture, job.count);
      } else {
        writer_.repeatPicture(job.count);
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
      jobs_.clear();
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace lumagrove
