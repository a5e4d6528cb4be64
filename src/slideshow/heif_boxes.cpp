// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/heif_boxes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "slideshow/picture.h"

namespace lumagrove {
namespace {

// A 'meta' box holds item records, not pictures (those of a grid of 20,000
// tiles take about a megabyte); a larger one is refused before it is read.
constexpr uint64_t kMostMetaBytes = uint64_t{16} << 20;

constexpr uint32_t fourCc(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint8_t(name[3]);
}

struct CutShort {};

// Big-endian numbers read one after the other, each checked against the end.
class BoxReader {
 public:
  explicit BoxReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // A number of `size` bytes (0 to 8; 0 reads nothing and gives 0).
  uint64_t number(unsigned size) {
    if (size > 8 || size > left()) throw CutShort{};
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) value = value << 8 | bytes_[at_++];
    return value;
  }
  std::span<const uint8_t> take(uint64_t size) {
    if (size > left()) throw CutShort{};
    const std::span<const uint8_t> taken = bytes_.subspan(at_, static_cast<std::size_t>(size));
    at_ += static_cast<std::size_t>(size);
    return taken;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct Box {
  uint32_t type;
  std::span<const uint8_t> payload;
};

// The next box of `reader`: its size counts its header; 0 runs to the end.
Box nextBox(BoxReader& reader) {
  const uint64_t left = reader.left();
  uint64_t size = reader.number(4);
  const auto type = static_cast<uint32_t>(reader.number(4));
  uint64_t header = 8;
  if (size == 1) size = reader.number(8), header = 16;
  if (size == 0) size = left;
  if (size < header) throw CutShort{};
  return Box{type, reader.take(size - header)};
}

// The boxes of the 'meta' box that tell where items lie and what they are.
struct MetaBoxes {
  std::span<const uint8_t> iinf, iloc, idat;
};

MetaBoxes metaBoxes(std::span<const uint8_t> meta) {
  MetaBoxes boxes;
  for (BoxReader r(meta); r.left() > 0;) {
    const Box box = nextBox(r);
    if (box.type == fourCc("iinf")) boxes.iinf = box.payload;
    if (box.type == fourCc("iloc")) boxes.iloc = box.payload;
    if (box.type == fourCc("idat")) boxes.idat = box.payload;
  }
  return boxes;
}

struct CanvasItem {
  uint32_t id;
  bool overlay;  // else a grid
  bool operator<(const CanvasItem& other) const { return id < other.id; }
};

// The items that make a canvas of their own: grids and overlays ('infe' of version 2 or 3).
std::vector<CanvasItem> canvasItems(std::span<const uint8_t> iinf) {
  std::vector<CanvasItem> items;
  if (iinf.empty()) return items;
  BoxReader r(iinf);
  const uint64_t version = r.number(1);
  r.number(3);
  r.number(version == 0 ? 2 : 4);  // the entry count: the boxes themselves are read
  while (r.left() > 0) {
    const Box box = nextBox(r);
    if (box.type != fourCc("infe")) continue;
    BoxReader entry(box.payload);
    const uint64_t entryVersion = entry.number(1);
    entry.number(3);
    if (entryVersion < 2) continue;
    const auto id = static_cast<uint32_t>(entry.number(entryVersion == 2 ? 2 : 4));
    entry.number(2);  // protection
    const uint64_t type = entry.number(4);
    if (type == fourCc("grid") || type == fourCc("iovl")) items.push_back({id, type == fourCc("iovl")});
  }
  std::sort(items.begin(), items.end());
  return items;
}

struct Extent {
  uint64_t offset, length;  // in the file, or in the item data box
};

struct Location {
  bool overlay;
  bool inIdat;
  std::vector<Extent> extents;
};

// True when `length` bytes from `base` + `offset` lie within `limit` bytes;
// no sum of the file's numbers can wrap round.
bool within(uint64_t base, uint64_t offset, uint64_t length, uint64_t limit) {
  return base <= limit && offset <= limit - base && length <= limit - base - offset;
}

// Where the items of `canvasItems` lie, from the item location box. An item
// with data outside the file or its item data box is left out: libheif
// refuses it itself.
std::vector<Location> canvasLocations(std::span<const uint8_t> iloc, uint64_t fileSize, uint64_t idatSize,
                                      const std::vector<CanvasItem>& canvasItems) {
  std::vector<Location> found;
  BoxReader r(iloc);
  const auto version = static_cast<unsigned>(r.number(1));
  r.number(3);
  const uint64_t sizes = r.number(2);
  const auto offsetSize = static_cast<unsigned>(sizes >> 12 & 0xF), lengthSize = static_cast<unsigned>(sizes >> 8 & 0xF),
             baseSize = static_cast<unsigned>(sizes >> 4 & 0xF);
  const auto indexSize = version >= 1 ? static_cast<unsigned>(sizes & 0xF) : 0u;
  const uint64_t items = r.number(version < 2 ? 2 : 4);
  for (uint64_t item = 0; item < items; ++item) {
    const auto id = static_cast<uint32_t>(r.number(version < 2 ? 2 : 4));
    const uint64_t method = version >= 1 ? r.number(2) & 0xF : 0;
    r.number(2);  // the file it lies in: libheif takes every item's data from this one
    const uint64_t base = r.number(baseSize);
    const uint64_t extents = r.number(2);
    const auto canvas = std::lower_bound(canvasItems.begin(), canvasItems.end(), CanvasItem{id, false});
    const bool wanted = canvas != canvasItems.end() && canvas->id == id;
    Location location{wanted && canvas->overlay, method == 1, {}};
    bool inside = method <= 1;  // method 2, another item's data: libheif refuses it
    for (uint64_t extent = 0; extent < extents; ++extent) {
      r.number(indexSize);
      const uint64_t offset = r.number(offsetSize), length = r.number(lengthSize);
      inside = inside && within(base, offset, length, method == 0 ? fileSize : idatSize);
      if (wanted && inside) location.extents.push_back({base + offset, length});
    }
    if (wanted && inside) found.push_back(std::move(location));
  }
  return found;
}

// The first `size` bytes (or fewer) of an item's data.
std::string itemStart(const Location& location, std::span<const uint8_t> idat, const FileReader& read,
                      std::size_t size) {
  std::string bytes;
  for (const Extent& extent : location.extents) {
    if (bytes.size() >= size) break;
    const std::size_t wanted = std::min<uint64_t>(size - bytes.size(), extent.length == 0 ? size : extent.length);
    if (location.inIdat) {
      const std::span<const uint8_t> part = idat.subspan(static_cast<std::size_t>(extent.offset));
      bytes.append(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, part.size())));
    } else {
      bytes += read(extent.offset, wanted);
    }
  }
  return bytes;
}

// The longest a grid's or an overlay's record is up to its canvas size:
// version, flags, an overlay's fill colour (four 16-bit values), width and
// height of 32 bits.
constexpr std::size_t kCanvasRecordBytes = 2 + 8 + 2 * 4;

// The canvas a grid or overlay record claims, in pixels; none when its
// record is cut short (libheif refuses it then).
std::optional<uint64_t> canvasPixels(const std::string& record, bool overlay) {
  try {
    BoxReader r(std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
    r.number(1);  // version
    const uint64_t flags = r.number(1);
    r.number(overlay ? 8 : 2);  // an overlay's fill colour; a grid's rows and columns
    const unsigned fieldSize = flags & 1 ? 4 : 2;
    const uint64_t width = r.number(fieldSize), height = r.number(fieldSize);
    return width * height;
  } catch (const CutShort&) {
    return std::nullopt;
  }
}

struct MetaBox {
  uint64_t contents;  // where its contents begin, after its version and flags
  uint64_t size;      // of its contents
};

// The 'meta' box among the file's top-level boxes, read by their headers alone.
std::optional<MetaBox> findMeta(uint64_t fileSize, const FileReader& read) {
  for (uint64_t at = 0; fileSize - at >= 8;) {
    const std::string header = read(at, 16);
    BoxReader r(std::span(reinterpret_cast<const uint8_t*>(header.data()), header.size()));
    uint64_t size = r.number(4), headerSize = 8;
    const auto type = static_cast<uint32_t>(r.number(4));
    if (size == 1) size = r.number(8), headerSize = 16;
    if (size == 0) size = fileSize - at;
    if (size < headerSize || size > fileSize - at) return std::nullopt;
    if (type == fourCc("meta")) {
      if (size - headerSize < 4) return std::nullopt;
      return MetaBox{at + headerSize + 4, size - headerSize - 4};
    }
    at += size;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> HeifBoxesRefused(std::span<const uint8_t> meta, uint64_t fileSize, const FileReader& read) {
  try {
    const MetaBoxes boxes = metaBoxes(meta);
    if (boxes.iloc.empty()) return std::nullopt;
    const std::vector<CanvasItem> canvases = canvasItems(boxes.iinf);
    if (canvases.empty()) return std::nullopt;
    for (const Location& location : canvasLocations(boxes.iloc, fileSize, boxes.idat.size(), canvases)) {
      const auto pixels = canvasPixels(itemStart(location, boxes.idat, read, kCanvasRecordBytes), location.overlay);
      if (pixels && *pixels > static_cast<uint64_t>(kMaxPicturePixels)) {
        return "it makes a picture of its tiles larger than 100 megapixels";
      }
    }
    return std::nullopt;
  } catch (const CutShort&) {
    return "its item records are cut short";
  }
}

std::optional<std::string> HeifBoxesRefused(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  const uint64_t fileSize = std::filesystem::file_size(path, error);
  if (!file || error) return std::nullopt;  // libheif says why
  const FileReader read = [&](uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
  };
  try {
    const std::optional<MetaBox> meta = findMeta(fileSize, read);
    if (!meta) return std::nullopt;  // libheif says why
    if (meta->size > kMostMetaBytes) return "its meta box is larger than 16 MB";
    const std::string contents = read(meta->contents, static_cast<std::size_t>(meta->size));
    return HeifBoxesRefused(std::span(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()), fileSize, read);
  } catch (const CutShort&) {
    return std::nullopt;  // libheif says why
  }
}

}  // namespace lumagrove
