// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/stop_request.h"
#include "slideshow/gif_rows.h"
#include "slideshow/picture_readers.h"

namespace lumagrove {

// Lists the frames of a GIF and composes them on one canvas, with giflib reading the open file
// through this callback. The constructor passes over the records once to fill frames_ and
// loopCount_, derives canvas_ from the frames' rectangles and rewinds. compose then works forward
// only: for each frame still to come it disposes of the one before and draws the next onto
// picture_, with composed_ telling how far it has got. Asking for a frame already composed rewinds
// and starts from frame 0. An abandon from another thread is noticed between rows and ends the
// work with PictureError.
int readGifBytes(GifFileType* gif, unsigned char* buffer, int length) {
  auto* frames = static_cast<GifFrames*>(gif->UserData);
  if (length <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(length), frames->file_.get()));
}

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) { throw PictureError(path + ": " + what); }

}  // namespace

void GifFrames::GifCloser::operator()(GifFileType* gif) const {
  int error = 0;
  DGifCloseFile(gif, &error);
}

GifFrames::GifFrames(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "rb")) {
  if (!file_) fail(path, "cannot be opened");
  restart();
  // One pass over the records: every frame's place, delay, disposal and
  // transparent colour, and the looping block. A damaged tail ends the list.
  GifFileType* gif = gif_.get();
  // Collects what the extensions say until an image follows, then starts afresh, so a control
  // block applies to one frame only.
  Frame next;
  bool applicationBlock = false;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) break;
      // A block starts with its length, its data follows from block + 1; hence the test for 11
      // before 11 bytes are compared.
      applicationBlock = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                         (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
      bool damaged = false;
      while (block) {
        if (code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4) {
          GraphicsControlBlock control;
          DGifExtensionToGCB(block[0], block + 1, &control);
          // giflib gives the delay in hundredths of a second: 7 becomes 70 ms. Of several control
          // blocks before one image the longest delay counts, but the last disposal and
          // transparent colour.
          next.delayMs = std::max(next.delayMs, control.DelayTime * 10);
          next.disposal = control.DisposalMode;
          next.transparent = control.TransparentColor;
        }
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          damaged = true;
          break;
        }
        // The count is stored low byte first: 44 and 1 give 44 + 256 = 300.
        if (applicationBlock && block && block[0] >= 3 && block[1] == 1) loopCount_ = block[2] | block[3] << 8;
      }
      if (damaged) break;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) break;
    const GifImageDesc& desc = gif->Image;
    next.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
    int codeSize = 0;
    GifByteType* block = nullptr;
    // The compressed data is stepped over without being decoded. A frame is listed only when its
    // blocks could be read to their end, so a cut-off last image is left out.
    bool damaged = DGifGetCode(gif, &codeSize, &block) == GIF_ERROR;
    while (!damaged && block) damaged = DGifGetCodeNext(gif, &block) == GIF_ERROR;
    if (damaged) break;
    frames_.push_back(next);
    next = Frame{};
  }
  GifLayout layout{QSize(gif->SWidth, gif->SHeight), {}};
  for (const auto& frame : frames_) layout.frames.push_back(frame.rect);
  canvas_ = GifCanvasRect(layout);
  // Also the case when no frame was listed, so a constructed object has at least one.
  if (canvas_.isEmpty()) fail(path, "holds no picture on its screen");
  if (int64_t{canvas_.width()} * canvas_.height() > kMaxPicturePixels) fail(path, "larger than 100 megapixels");
  for (const auto& frame : frames_) {
    // A frame may lie mostly off the canvas, yet all its rows are decoded, so its own size is
    // limited too.
    if (int64_t{frame.rect.width()} * frame.rect.height() > kMaxPicturePixels) fail(path, "a frame larger than 100 megapixels");
  }
  restart();
}

GifFrames::~GifFrames() = default;

void GifFrames::restart() {
  // DGifOpen reads the header at once through readGifBytes, so the file must be back at its start
  // before it. Closing the old decoder leaves file_ open, as giflib did not open it.
  std::rewind(file_.get());
  int error = 0;
  gif_.reset(DGifOpen(this, readGifBytes, &error));
  if (!gif_) fail(path_, GifErrorString(error) ? GifErrorString(error) : "not a GIF");
  composed_ = -1;
  // Still null when the constructor calls; the canvas is made by the first compose.
  if (!picture_.isNull()) picture_.fill(Qt::transparent);
}

const QImage& GifFrames::compose(int k) {
  if (k < 0 || k >= frameCount()) fail(path_, "has no frame " + std::to_string(k));
  checkNotAbandoned();
  if (picture_.isNull()) picture_ = transparentCanvas();
  // The decoder cannot step back. With composed_ at 2, k = 4 disposes of 2, draws 3, disposes of 3
  // and draws 4, while k = 2 begins again at frame 0. The picture returned is the working canvas
  // itself, which the next call draws over.
  if (k <= composed_) restart();
  while (composed_ < k) {
    if (composed_ >= 0) disposeOf(composed_);
    decodeNext(composed_ + 1);
    ++composed_;
  }
  return picture_;
}

// Transparent is all zero bits in ARGB32: memory handed out cleared costs
// no pass over a canvas that may be 400 MB, and the system provides its
// pages as the frames first touch them.
QImage GifFrames::transparentCanvas() const {
  const qsizetype bytesPerLine = qsizetype{canvas_.width()} * 4;
  void* pixels = std::calloc(static_cast<std::size_t>(bytesPerLine) * canvas_.height(), 1);
  if (!pixels) fail(path_, "no memory for its canvas");
  return QImage(static_cast<uchar*>(pixels), canvas_.width(), canvas_.height(), bytesPerLine, QImage::Format_ARGB32,
                [](void* block) { std::free(block); }, pixels);
}

void GifFrames::checkNotAbandoned() const {
  if (abandoned_ || StopRequested()) fail(path_, "abandoned");
}

// Frame k leaves the canvas for the next one: as it is, its area given back
// to the (transparent) background, or what lay under it restored.
void GifFrames::disposeOf(int k) {
  const Frame& frame = frames_[k];
  // beneath_ still holds the canvas from just before frame k, since disposal comes before the next
  // decode can overwrite it. Both images come from transparentCanvas and have the same layout, so
  // one copy of all the bytes will do.
  if (frame.disposal == DISPOSE_PREVIOUS && !beneath_.isNull()) {
    std::memcpy(picture_.bits(), beneath_.constBits(), static_cast<std::size_t>(picture_.sizeInBytes()));
  } else if (frame.disposal == DISPOSE_BACKGROUND) {
    // The canvas need not start at the screen's corner: with it at (100, 50), a frame at (120, 60)
    // is cleared from (20, 10). A frame wholly outside gives an empty area and no rows.
    const QRect area = frame.rect.translated(-canvas_.topLeft()).intersected(picture_.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      std::fill_n(reinterpret_cast<QRgb*>(picture_.scanLine(y)) + area.left(), area.width(), 0u);
    }
  }
}

// Expects the decoder to stand just behind frame k - 1. Extensions are only passed over, as the
// constructor has put their values in frames_; damage throws here instead of ending a list.
void GifFrames::decodeNext(int k) {
  GifFileType* gif = gif_.get();
  for (;;) {  // up to the frame's image descriptor
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE) fail(path_, "damaged frame");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) fail(path_, "damaged extension");
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) fail(path_, "damaged extension");
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) fail(path_, "damaged image");
    break;
  }
  const Frame& frame = frames_[k];
  if (frame.disposal == DISPOSE_PREVIOUS) {
    // One copy, made once and written over by each frame that needs it.
    if (beneath_.isNull()) beneath_ = transparentCanvas();
    std::memcpy(beneath_.bits(), picture_.constBits(), static_cast<std::size_t>(picture_.sizeInBytes()));
  }
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  // A pixel is one byte, so 256 entries cover every index a row can hold.
  std::array<QRgb, 256> colors;
  for (int index = 0; index < 256; ++index) colors[index] = colorAt(map, index);
  // The columns of the frame that land on the canvas.
  const int firstX = std::max(0, canvas_.left() - desc.Left);
  // For a canvas from 10, 100 wide, and a frame at 0, 200 wide, columns 10 to 109 are drawn, and
  // the shift of -10 puts them at 0 to 99.
  const int endX = std::min(desc.Width, canvas_.left() + canvas_.width() - desc.Left);
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  for (int y : rowOrder(desc.Height, desc.Interlace)) {
    checkNotAbandoned();
    // Rows off the canvas are decoded as well: the compressed data is one stream, and the next row
    // can only be read after this one.
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) fail(path_, "damaged image data");
    const int targetY = desc.Top + y - canvas_.top();
    if (targetY < 0 || targetY >= canvas_.height() || firstX >= endX) continue;
    QRgb* row = reinterpret_cast<QRgb*>(picture_.scanLine(targetY));
    const int shift = desc.Left - canvas_.left();
    if (frame.transparent < 0) {
      for (int x = firstX; x < endX; ++x) row[x + shift] = colors[line[x]];
    } else {
      for (int x = firstX; x < endX; ++x) {
        // Skipped pixels keep what earlier frames left on the canvas.
        if (line[x] != frame.transparent) row[x + shift] = colors[line[x]];
      }
    }
  }
}

}  // namespace lumagrove
