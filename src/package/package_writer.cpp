// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "package/package_layout.h"

namespace lumagrove {
namespace {

// Builds a package in two passes. appendPackage first puts every stored file into a temporary
// Spool, and each resulting Blob keeps its place and sizes; from these it works out the directory
// and the records' offsets, then writes sections, tables, strings, data and trailer to the
// descriptor in layout order. buildProgram wraps this: it copies the engine to a temporary file,
// appends the package and renames the result. Failures travel as exceptions, so buildProgram can
// remove the partial file in one place.
constexpr std::size_t kBuffer = 1 << 20;

[[noreturn]] void fail(const std::string& what) { throw PackageWriteError(what); }

// With the reason the system gave in errno.
[[noreturn]] void failSystem(const std::string& what) { fail(what + ": " + std::strerror(errno)); }

// A write may take fewer bytes than asked for, so the loop advances by what was accepted until
// nothing is left; an interrupted call is simply repeated. Size 0 makes no call at all.
void writeAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failSystem("cannot write the package");
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void writeAll(int fd, std::span<const uint8_t> bytes) { writeAll(fd, bytes.data(), bytes.size()); }

// Calls `consume` with the content in pieces.
void readContent(const StoredInput& input, const std::function<void(std::span<const uint8_t>)>& consume) {
  // Bytes in memory go to the consumer as one piece, even when empty. A file arrives in pieces of
  // at most kBuffer, and an empty file never calls the consumer, so consumers must cope with both.
  if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&input.content)) {
    consume(*bytes);
    return;
  }
  const auto& path = std::get<std::filesystem::path>(input.content);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failSystem("cannot open " + path.string());
  std::vector<uint8_t> buffer(kBuffer);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may overwrite errno, which failSystem turns into the message, so the read's error
      // is kept across it.
      int error = errno;
      ::close(fd);
      errno = error;
      failSystem("cannot read " + path.string());
    }
    if (n == 0) break;
    consume(std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
}

// Where one stored file ended up in the spool.
struct Blob {
  // Set from the spool's end before the content is written; it is a position in the spool, not in
  // the package.
  int64_t spoolOffset = 0;
  int64_t storedSize = 0;  // bytes in the spool
  int64_t unpackedSize = 0;
  bool compressed = false;
};

// Every stored file is written to a spool first, so that its stored size is
// known before the records that point at it are written.
class Spool {
 public:
  // The temporary file goes away by itself when closed. All reads and writes use its descriptor
  // directly, never the FILE's own buffer, so the two need no flushing between them.
  Spool() {
    FILE* file = std::tmpfile();
    if (!file) failSystem("cannot make a spool file");
    file_ = file;
  }
  ~Spool() { std::fclose(file_); }
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  Blob add(const StoredInput& input, bool compress);
  void copyTo(const Blob& blob, int out) const;
  int64_t size() const { return end_; }

 private:
  int fd() const { return ::fileno(file_); }
  void addRaw(const StoredInput& input, Blob& blob);
  void addCompressed(const StoredInput& input, Blob& blob);

  FILE* file_;
  // Sum of the stored sizes so far, which is also where the next blob starts. It moves only after
  // a blob is complete.
  int64_t end_ = 0;
};

Blob Spool::add(const StoredInput& input, bool compress) {
  Blob blob;
  blob.spoolOffset = end_;
  if (compress) {
    addCompressed(input, blob);
  } else {
    addRaw(input, blob);
    // addRaw wrote nothing here, so the zlib stream begins at the same spoolOffset. Empty input
    // still makes a stream of 8 bytes: storedSize becomes 8 while unpackedSize stays 0.
    if (blob.unpackedSize == 0) addCompressed(input, blob);  // see appendPackage
  }
  end_ += blob.storedSize;
  return blob;
}

void Spool::addRaw(const StoredInput& input, Blob& blob) {
  readContent(input, [&](std::span<const uint8_t> piece) {
    writeAll(fd(), piece);
    blob.unpackedSize += static_cast<int64_t>(piece.size());
  });
  blob.storedSize = blob.unpackedSize;
  blob.compressed = false;
}

void Spool::addCompressed(const StoredInput& input, Blob& blob) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) fail("cannot start zlib");
  std::vector<uint8_t> out(kBuffer);
  blob.unpackedSize = 0;
  blob.storedSize = 0;
  // Runs deflate until it leaves room in the output buffer, which means it has taken all the input
  // given. With Z_FINISH it goes on until the stream's end is reported. Z_BUF_ERROR after an
  // exactly filled buffer only says there was nothing more to do.
  auto pump = [&](int flush) {
    int status;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      status = deflate(&z, flush);
      std::size_t produced = out.size() - z.avail_out;
      writeAll(fd(), out.data(), produced);
      blob.storedSize += static_cast<int64_t>(produced);
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  };
  readContent(input, [&](std::span<const uint8_t> piece) {
    z.next_in = const_cast<uint8_t*>(piece.data());
    z.avail_in = static_cast<uInt>(piece.size());
    blob.unpackedSize += static_cast<int64_t>(piece.size());
    pump(Z_NO_FLUSH);
  });
  // Without this last pump the bytes deflate still holds back, and the closing checksum, would be
  // missing from the spool.
  z.avail_in = 0;
  pump(Z_FINISH);
  deflateEnd(&z);
  blob.compressed = true;
}

void Spool::copyTo(const Blob& blob, int out) const {
  std::vector<uint8_t> buffer(std::min<std::size_t>(kBuffer, static_cast<std::size_t>(blob.storedSize)));
  for (int64_t done = 0; done < blob.storedSize;) {
    auto chunk = static_cast<std::size_t>(std::min<int64_t>(blob.storedSize - done, int64_t(buffer.size())));
    // pread leaves the descriptor's own position alone, so reading a blob does not disturb where
    // the next add() would write.
    ssize_t n = ::pread(fd(), buffer.data(), chunk, blob.spoolOffset + done);
    if (n <= 0) failSystem("cannot read the spool file");
    writeAll(out, buffer.data(), static_cast<std::size_t>(n));
    done += n;
  }
}

// Takes 64-bit values so that sums and products are checked before they are narrowed: 2147483647
// passes, 2147483648 throws.
int32_t checkedI32(int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<int32_t>::max()) {
    fail(std::string(what) + " is over 2 GiB, more than a package can hold");
  }
  return static_cast<int32_t>(value);
}

void setHeader(StoredFileHeader& header, const Blob& blob, int64_t offset) {
  header.DataOffset = checkedI32(offset, "the package");
  header.UnpackedSize = checkedI32(blob.unpackedSize, "a stored file");
  // A stored size of 0 marks a raw file. It cannot be confused with a compressed one, since a zlib
  // stream is never empty.
  header.StoredSize = blob.compressed ? checkedI32(blob.storedSize, "a stored file") : 0;
}

template <class Record>
std::vector<uint8_t> encodeTable(const std::vector<Record>& records,
                                 std::vector<uint8_t> (*encode)(const Record&)) {
  std::vector<uint8_t> table;
  for (const auto& record : records) {
    auto bytes = encode(record);
    table.insert(table.end(), bytes.begin(), bytes.end());
  }
  return table;
}

std::vector<uint8_t> encodeStrings(const std::array<std::string, kStringCount>& strings) {
  std::vector<uint8_t> block;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    const auto& text = strings[i];
    if (text.size() > 0xFFFF) {
      throw FieldError("string " + std::to_string(i + 1) + " is longer than 65535 bytes");
    }
    // The length goes first in two bytes, low byte first: 300 is written as 2C 01. An empty string
    // is just two zero bytes.
    block.push_back(static_cast<uint8_t>(text.size()));
    block.push_back(static_cast<uint8_t>(text.size() >> 8));
    block.insert(block.end(), text.begin(), text.end());
  }
  return block;
}

// The stored files of one kind of record, spooled, with their records.
template <class Record>
struct Stored {
  // Parallel to `blobs`: the record and the blob at one index belong together, and placeAll relies
  // on it.
  std::vector<Record> records;
  std::vector<Blob> blobs;
};

template <class Record>
Stored<Record> spoolAll(Spool& spool, const std::vector<std::pair<Record, StoredInput>>& entries) {
  Stored<Record> stored;
  for (const auto& [record, input] : entries) {
    stored.records.push_back(record);
    stored.blobs.push_back(spool.add(input, input.compress));
  }
  return stored;
}

// A section that is absent takes no room in the spool, and blobSize and blobUnpacked count it as
// 0.
std::optional<Blob> spoolSection(Spool& spool, const std::optional<StoredInput>& input, bool compress) {
  if (!input) return std::nullopt;
  return spool.add(*input, compress);
}

int32_t blobSize(const std::optional<Blob>& blob) {
  return blob ? checkedI32(blob->storedSize, "a stored file") : 0;
}
int32_t blobUnpacked(const std::optional<Blob>& blob) {
  return blob ? checkedI32(blob->unpackedSize, "a stored file") : 0;
}

// The plan's UTF-8 texts with its items' captions; nothing without them.
std::vector<uint8_t> utf8TextsOf(const PackagePlan& plan) {
  if (!plan.utf8Texts) return {};
  // Works on a copy, as the plan is const. Captions are keyed by the item's index in the plan, and
  // a record's caption replaces one already there under that key.
  Utf8Texts texts = *plan.utf8Texts;
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    if (const auto& caption = plan.items[i].first.CaptionUtf8) texts.captions[static_cast<int32_t>(i)] = *caption;
  }
  return EncodeUtf8Texts(texts);
}

}  // namespace

void appendPackage(int fd, const PackagePlan& plan) {
  Spool spool;
  auto flash = spoolSection(spool, plan.flashControl, false);
  auto preview = spoolSection(spool, plan.preview, false);
  auto banner = spoolSection(spool, plan.configBanner, false);
  auto exitBanner = spoolSection(spool, plan.exitBanner, true);
  auto logo = spoolSection(spool, plan.logo, true);
  auto background = spoolSection(spool, plan.background, true);
  // The sections spooled above, the background among them, are written at their own places, so
  // their bytes are subtracted from the data offsets below.
  int64_t dataFirst = spool.size();  // the data blobs follow, contiguous
  auto items = spoolAll(spool, plan.items);
  auto masks = spoolAll(spool, plan.masks);
  auto sounds = spoolAll(spool, plan.entrySounds);
  auto melodies = spoolAll(spool, plan.melodies);

  PackageDirectory d = plan.directory;
  d.FlashControlSize = blobSize(flash);
  d.PreviewImageSize = blobSize(preview);
  d.BannerImageSize = blobSize(banner);
  d.ExitBannerStoredSize = blobSize(exitBanner);
  d.ExitBannerUnpackedSize = blobUnpacked(exitBanner);
  d.LogoStoredSize = blobSize(logo);
  d.LogoUnpackedSize = blobUnpacked(logo);
  d.BackgroundStoredSize = blobSize(background);
  d.BackgroundUnpackedSize = blobUnpacked(background);
  d.ItemCount = static_cast<int32_t>(items.records.size());
  d.MaskCount = static_cast<int32_t>(masks.records.size());
  d.EntrySoundCount = static_cast<int32_t>(sounds.records.size());
  d.MelodyCount = static_cast<int32_t>(melodies.records.size());
  // The product is formed in 64 bits and must be filled in before sectionSize() is asked about the
  // directory below.
  d.ItemTableSize = checkedI32(int64_t{d.ItemCount} * kItemRecordSize, "the item table");
  d.MaskTableSize = checkedI32(int64_t{d.MaskCount} * kMaskRecordSize, "the mask table");
  d.EntrySoundTableSize = checkedI32(int64_t{d.EntrySoundCount} * kEntrySoundRecordSize, "the entry-sound table");
  d.MelodySectionSize = checkedI32(int64_t{d.MelodyCount} * kMelodyRecordSize, "the melody table");

  auto strings = encodeStrings(plan.strings);
  int64_t sectionsEnd = 0;
  for (int k = 1; k <= kSectionCount; ++k) sectionsEnd += sectionSize(d, static_cast<Section>(k));
  // Holds because the melody table is the last section, directly before the strings.
  int64_t melodySectionStart = sectionsEnd - d.MelodySectionSize;

  // Stored files follow the string block, in spool order.
  int64_t dataStart = sectionsEnd + static_cast<int64_t>(strings.size());
  // Offsets count from the package's first byte, not from the start of `fd`; those of melodies
  // count from their own section. With dataStart 1000, dataFirst 300 and spoolOffset 450 an item
  // gets 1150, and a melody whose section starts at 900 gets 250.
  auto placeAll = [&](auto& stored, int64_t base) {
    for (std::size_t i = 0; i < stored.records.size(); ++i) {
      setHeader(stored.records[i], stored.blobs[i], dataStart + stored.blobs[i].spoolOffset - dataFirst - base);
    }
  };
  placeAll(items, 0);
  placeAll(masks, 0);
  placeAll(sounds, 0);
  placeAll(melodies, melodySectionStart);

  int64_t dataSize = 0;
  for (const auto* blobs : {&items.blobs, &masks.blobs, &sounds.blobs, &melodies.blobs}) {
    for (const auto& blob : *blobs) dataSize += blob.storedSize;
  }
  const std::vector<uint8_t> utf8 = utf8TextsOf(plan);
  d.Utf8TextsSize = checkedI32(static_cast<int64_t>(utf8.size()), "the UTF-8 texts");
  d.PackageSize = checkedI32(dataStart + dataSize + d.Utf8TextsSize + kTrailerSize, "the package");
  d.FileSize = 0;

  // The size checks above have passed before the first byte reaches `fd`. From here the order of
  // writes must match the layout the offsets were computed for.
  for (const auto& blob : {flash, preview, banner, exitBanner, logo}) {
    if (blob) spool.copyTo(*blob, fd);
  }
  writeAll(fd, encodeTable(items.records, encodeItem));
  writeAll(fd, encodeTable(masks.records, encodeMask));
  writeAll(fd, encodeTable(sounds.records, encodeEntrySound));
  if (background) spool.copyTo(*background, fd);
  writeAll(fd, encodeTable(melodies.records, encodeMelody));
  writeAll(fd, strings);
  // Same order as the spoolAll calls; another order would leave the records pointing at the wrong
  // bytes.
  for (const auto* blobs : {&items.blobs, &masks.blobs, &sounds.blobs, &melodies.blobs}) {
    for (const auto& blob : *blobs) spool.copyTo(blob, fd);
  }
  writeAll(fd, utf8);
  writeAll(fd, encodeDirectory(d));
  writeAll(fd, reinterpret_cast<const uint8_t*>(kMagic.data()), kMagic.size());
}

void buildProgram(const std::filesystem::path& engine, const PackagePlan& plan,
                  const std::filesystem::path& output) {
  // The temporary file stands in the output's directory, so the rename stays within one file
  // system and replaces an earlier output in one step.
  std::string pending = output.string() + ".partXXXXXX";
  int fd = ::mkstemp(pending.data());
  if (fd < 0) failSystem("cannot create a file beside " + output.string());
  try {
    readContent(StoredInput{engine, false}, [&](std::span<const uint8_t> piece) { writeAll(fd, piece); });
    appendPackage(fd, plan);
    // mkstemp makes the file private to its owner, hence the new mode. The content is synced
    // before the rename gives it its final name.
    if (::fchmod(fd, 0755) != 0 || ::fsync(fd) != 0) failSystem("cannot finish " + output.string());
    // `fd` becomes -1 before the result is looked at, so the handler below does not close it a
    // second time.
    if (::close(std::exchange(fd, -1)) != 0) failSystem("cannot finish " + output.string());
    if (::rename(pending.c_str(), output.c_str()) != 0) failSystem("cannot write " + output.string());
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(pending.c_str());
    throw;
  }
}

}  // namespace lumagrove
