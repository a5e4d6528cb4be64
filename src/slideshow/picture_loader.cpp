// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/picture_loader.h"
#include "slideshow/picture_readers.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cctype>

#include "base/stop_request.h"

namespace lumagrove {
namespace {

enum class Reader { Jpeg, Gif, Heif, Qt };

struct ReaderFor {
  std::string_view extension;  // lower case, with the dot
  Reader reader;
  const char* qtFormat;
};

constexpr std::array<ReaderFor, 15> kReaders = {{
    {".jpg", Reader::Jpeg, nullptr},
    {".jpeg", Reader::Jpeg, nullptr},
    {".jpe", Reader::Jpeg, nullptr},
    {".jfif", Reader::Jpeg, nullptr},
    {".gif", Reader::Gif, nullptr},
    {".png", Reader::Qt, "png"},
    {".bmp", Reader::Qt, "bmp"},
    {".dib", Reader::Qt, "bmp"},
    {".tif", Reader::Qt, "tiff"},
    {".tiff", Reader::Qt, "tiff"},
    {".ico", Reader::Qt, "ico"},
    {".webp", Reader::Qt, "webp"},  // an animated one: its first frame
    {".heic", Reader::Heif, nullptr},
    {".heif", Reader::Heif, nullptr},
    {".avif", Reader::Heif, nullptr},
}};

// Qt's image handlers refuse to allocate a picture above this many
// megabytes, counting no less than 4 bytes a pixel: it is what a picture of
// kMaxPicturePixels takes in Format_ARGB32, rounded up. Where the size is
// known only while reading (an icon's embedded PNG) or a header lies, a
// reader can thus allocate no more than the largest picture we allow needs.
// Pictures that Qt decodes at 8 bytes a pixel (16 bits a channel) are held to
// half as many pixels: the memory is what this bounds.
constexpr int kQtAllocationLimitMb = static_cast<int>((kMaxPicturePixels * 4 + (1 << 20) - 1) >> 20);

// Qt's limit is process-wide; it is set once, before the first reader.
void limitQtAllocations() {
  static const bool limited = [] {
    QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    return true;
  }();
  (void)limited;
}

// The file as Qt's readers see it: a read fails once a stop is requested,
// so that a reader deep in a huge picture gives up at its next read.
class StoppableFile final : public QFile {
 public:
  using QFile::QFile;

 protected:
  qint64 readData(char* data, qint64 size) override {
    if (StopRequested()) {
      setErrorString(QStringLiteral("abandoned"));
      return -1;
    }
    return QFile::readData(data, size);
  }
};

LoadedPicture readWithQt(const std::string& path, const char* format) {
  limitQtAllocations();
  StoppableFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw PictureError(path + ": cannot be opened");
  QImageReader reader(&file, format);
  reader.setDecideFormatFromContent(false);
  QSize size = reader.size();  // from the header, before any pixel
  if (size.isValid() && int64_t{size.width()} * size.height() > kMaxPicturePixels) {
    throw PictureError(path + ": larger than 100 megapixels");
  }
  QImage image = reader.read();
  if (StopRequested()) throw PictureError(path + ": abandoned");
  if (image.isNull()) throw PictureError(path + ": " + reader.errorString().toStdString());
  if (int64_t{image.width()} * image.height() > kMaxPicturePixels) {
    throw PictureError(path + ": larger than 100 megapixels");
  }
  LoadedPicture picture;
  picture.image = image.convertToFormat(QImage::Format_ARGB32);
  picture.naturalSize = picture.image.size();
  return picture;
}

}  // namespace

std::vector<std::string_view> PictureExtensions() {
  std::vector<std::string_view> extensions;
  for (const ReaderFor& r : kReaders) extensions.push_back(r.extension);
  return extensions;
}

LoadedPicture LoadPicture(const std::string& path, std::string_view extension, const DrawnSize& drawnSize) {
  std::string lower(extension);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto found = std::find_if(kReaders.begin(), kReaders.end(), [&](const ReaderFor& r) { return r.extension == lower; });
  if (found == kReaders.end()) throw PictureError(path + ": no picture reader for \"" + std::string(extension) + "\"");
  switch (found->reader) {
    case Reader::Jpeg: return readJpeg(path, drawnSize);
    case Reader::Gif: return readGifFirstFrame(path);
    case Reader::Heif: return readHeif(path);
    case Reader::Qt: break;
  }
  return readWithQt(path, found->qtFormat);
}

}  // namespace lumagrove
