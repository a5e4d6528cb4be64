// SPDX-License-Identifier: GPL-3.0-or-later
// Videos through mpv's software renderer: each picture is drawn into an
// image of ours, the size of the panel, and handed on. Slower than mpv's own
// window output, but it needs no window of another library's: the way on
// Wayland, where a surface cannot be lent out.
#include <mpv/client.h>
#include <mpv/render.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>

#include "platform/mpv/mpv_video.h"

namespace lumagrove {
namespace {

class MpvFrameVideoPlayer final : public MpvVideo {
 public:
  explicit MpvFrameVideoPlayer(VideoFrames& frames) : MpvVideo("libmpv"), panel_(frames) {
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&render_, mpv_.handle(), params) < 0) {
      throw MediaError("mpv cannot draw video pictures in memory");
    }
    mpv_render_context_set_update_callback(render_, &MpvFrameVideoPlayer::updateWanted, this);
  }

  ~MpvFrameVideoPlayer() override {
    mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    mpv_render_context_free(render_);
  }

  void play(const std::string& path, unsigned long, bool repeat) override {
    close();
    playFile(path, repeat);
  }

 private:
  // On one of mpv's threads: the drawing is done on the main thread, one
  // request at a time.
  static void updateWanted(void* context) {
    auto* player = static_cast<MpvFrameVideoPlayer*>(context);
    if (player->updatePending_.exchange(true)) return;
    QMetaObject::invokeMethod(&player->relay_, [player] { player->update(); }, Qt::QueuedConnection);
  }

  void update() {
    updatePending_ = false;
    if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return;
    const QSize size = panel_.frameSize();
    if (size.isEmpty()) return;
    // Two pictures in turn: the panel keeps the one it shows until the next
    // comes, and the other is drawn over without being copied first.
    QImage& frame = frames_[next_];
    next_ ^= 1;
    if (frame.size() != size || !frame.isDetached()) frame = QImage(size, QImage::Format_RGB32);
    int dimensions[2] = {size.width(), size.height()};
    size_t stride = static_cast<size_t>(frame.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},  // Format_RGB32's bytes
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(render_, params) >= 0) panel_.showFrame(frame);
  }

  VideoFrames& panel_;
  mpv_render_context* render_ = nullptr;
  QObject relay_;  // lives on the main thread: the pictures are drawn there
  std::atomic<bool> updatePending_{false};
  QImage frames_[2];
  int next_ = 0;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeFrameVideoPlayer(VideoFrames& frames) {
  return std::make_unique<MpvFrameVideoPlayer>(frames);
}

}  // namespace lumagrove
