// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of an animated GIF, decoded one after another from the open
// file and composed on the GIF's canvas by the disposal rules: only the
// canvas (made at the first frame composed) and, for a GIF with a frame
// that restores what was under it, one copy of it are kept, never the
// decoded frames nor the file's bytes. The file is held open, so it may be
// removed while the animation runs.
#pragma once

#include <QImage>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct GifFileType;

namespace lumagrove {

class GifFrames {
 public:
  // Reads the file and every frame's descriptor; throws PictureError when it
  // is no GIF or shows nothing on its screen.
  explicit GifFrames(const std::string& path);
  ~GifFrames();
  GifFrames(const GifFrames&) = delete;
  GifFrames& operator=(const GifFrames&) = delete;

  int frameCount() const { return static_cast<int>(frames_.size()); }
  // The file's delay of frame k in milliseconds.
  int delayMs(int k) const { return frames_.at(k).delayMs; }
  // -1 without a looping block, 0 for ever, else how many times more the
  // animation plays after its first pass.
  int loopCount() const { return loopCount_; }
  // Where the frames are composed, in the logical screen's coordinates.
  QRect canvas() const { return canvas_; }

  // The canvas with frames 0 .. k composed: transparent where no frame drew
  // (or a frame's area was given back to the background). `k` is the frame
  // after the one composed last, or 0 to start again.
  const QImage& compose(int k);
  // Makes a compose running on another thread give up soon, throwing
  // PictureError; every later one too.
  void abandon() { abandoned_ = true; }

 private:
  struct Frame {
    QRect rect;             // in the screen's coordinates
    int delayMs = 0;
    int disposal = 0;       // how the frame leaves the canvas for the next
    int transparent = -1;   // the palette index not drawn, or -1
  };
  struct GifCloser {
    void operator()(GifFileType* gif) const;
  };

  void restart();
  void disposeOf(int k);
  void decodeNext(int k);
  void checkNotAbandoned() const;
  QImage transparentCanvas() const;

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::vector<Frame> frames_;
  int loopCount_ = -1;
  QRect canvas_;
  QImage picture_;   // the composed canvas
  QImage beneath_;   // the canvas before a frame that restores it
  int composed_ = -1;
  std::atomic<bool> abandoned_{false};
  std::unique_ptr<GifFileType, GifCloser> gif_;

  friend int readGifBytes(GifFileType* gif, unsigned char* buffer, int length);
};

}  // namespace lumagrove
