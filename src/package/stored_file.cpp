// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/stored_file.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "base/stop_request.h"
#include "package/byte_source.h"
#include "package/large_block.h"

namespace lumagrove {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool writeAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAllAt(int fd, uint8_t* data, std::size_t size, int64_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

int64_t fileSize(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

bool copyRaw(const std::string& source, const std::string& target, int64_t unpackedSize, int64_t offset) {
  // The source first: a target is never truncated for a source that cannot
  // be read. The target is never reached through a symbolic link.
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid() || unpackedSize < 0) return false;
  Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!out.valid()) return false;
  int64_t count = unpackedSize != 0 ? unpackedSize : fileSize(in.get()) - offset;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min(std::max<int64_t>(count, 0), kRawCopyChunk)));
  while (count > 0) {
    if (StopRequested()) return false;
    auto chunk = static_cast<std::size_t>(std::min(count, kRawCopyChunk));
    if (!readAllAt(in.get(), buffer.data(), chunk, offset)) return false;
    if (!writeAll(out.get(), buffer.data(), chunk)) return false;
    offset += static_cast<int64_t>(chunk);
    count -= static_cast<int64_t>(chunk);
  }
  return ::close(out.release()) == 0;
}

// A file beside the target that becomes the target only on success.
class PendingFile {
 public:
  explicit PendingFile(const std::string& target) : target_(target), path_(target + ".partXXXXXX") {
    fd_ = ::mkstemp(path_.data());
  }
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && fd_ >= 0) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool commit() {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) {
      ::unlink(path_.c_str());
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

struct Inflater {
  z_stream stream{};
  bool ready = inflateInit(&stream) == Z_OK;
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

constexpr std::size_t kInflateBuffer = 1 << 20;

// The streaming inflation, buffer by buffer: what a damaged, cut or
// over-long stream yields is defined here.
bool inflateStreaming(int in, int out, int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  Inflater inflater;
  if (!inflater.ready) return false;
  std::vector<uint8_t> input(std::min<std::size_t>(kInflateBuffer, static_cast<std::size_t>(storedSize)));
  std::vector<uint8_t> output(std::min<std::size_t>(kInflateBuffer, static_cast<std::size_t>(unpackedSize)));
  int64_t inputLeft = storedSize;
  int64_t outputLeft = unpackedSize;
  z_stream& z = inflater.stream;
  int status = Z_OK;
  while (outputLeft > 0 && status != Z_STREAM_END) {
    if (StopRequested()) return false;
    if (z.avail_in == 0) {
      if (inputLeft == 0) break;  // input used up: keep what was produced
      auto chunk = static_cast<std::size_t>(std::min<int64_t>(inputLeft, int64_t(input.size())));
      if (!readAllAt(in, input.data(), chunk, offset)) return false;
      offset += static_cast<int64_t>(chunk);
      inputLeft -= static_cast<int64_t>(chunk);
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(chunk);
    }
    z.next_out = output.data();
    z.avail_out = static_cast<uInt>(std::min<int64_t>(outputLeft, int64_t(output.size())));
    uInt room = z.avail_out;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
    std::size_t produced = room - z.avail_out;
    if (!writeAll(out, output.data(), produced)) return false;
    outputLeft -= static_cast<int64_t>(produced);
    if (status == Z_BUF_ERROR && z.avail_in != 0 && produced == 0) return false;
  }
  return true;
}

// An address range of this process, unmapped when it goes.
class Region {
 public:
  Region() = default;
  Region(void* at, std::size_t size) : base_(at == MAP_FAILED ? nullptr : static_cast<uint8_t*>(at)), size_(size) {}
  ~Region() {
    if (base_) ::munmap(base_, size_);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  uint8_t* base() const { return base_; }

 private:
  uint8_t* base_ = nullptr;
  std::size_t size_ = 0;
};

// The stored bytes, mapped read-only with all their pages at once.
class StoredBytes {
 public:
  StoredBytes(int fd, int64_t offset, std::size_t size)
      : skip_(static_cast<std::size_t>(offset % ::sysconf(_SC_PAGESIZE))),
        region_(::mmap(nullptr, size + skip_, PROT_READ, MAP_SHARED | MAP_POPULATE, fd,
                       offset - static_cast<int64_t>(skip_)),
                size + skip_) {}
  const uint8_t* data() const { return region_.base() ? region_.base() + skip_ : nullptr; }

 private:
  std::size_t skip_;
  Region region_;
};

// The output file mapped writable at a 2 MiB boundary, so that the kernel
// may back it with huge pages (the inflater writes it once from start to
// end; with 4 KiB pages a quarter of its time went to missing the address
// cache), every page present and writable before the inflation starts.
class OutputBytes {
 public:
  static constexpr std::size_t kHuge = std::size_t{2} << 20;
  OutputBytes(int fd, std::size_t size)
      : reserved_(::mmap(nullptr, size + kHuge, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), size + kHuge) {
    if (!reserved_.base()) return;
    auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(reserved_.base()) + kHuge - 1) & ~(kHuge - 1));
    if (::mmap(aligned, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED) return;
    data_ = aligned;
    PrepareToFill(data_, size);
  }
  uint8_t* data() const { return data_; }

 private:
  Region reserved_;  // the file mapping lies inside and goes with it
  uint8_t* data_ = nullptr;
};

// The largest output inflated whole, at once: its pages are all made
// present first, and the inflation cannot stop half-way. A larger one is
// streamed, a megabyte at a time.
constexpr int64_t kLargestWholeInflation = int64_t{64} << 20;

// No deflate stream expands its input more than 1032 times (a 258-byte
// match in two bits); an unpacked size beyond that is left to the stream.
bool couldBeWhole(int64_t unpackedSize, int64_t storedSize) {
  return unpackedSize > 0 && storedSize > 0 && unpackedSize / 1032 <= storedSize &&
         unpackedSize <= kLargestWholeInflation;
}

enum class Whole { Inflated, Unsuited };

// The whole stream inflated at once by libdeflate, from the mapped stored
// bytes straight into the mapped output file, whose blocks are reserved
// first (a full disk is found here, not as a fault while writing). Any
// stream it does not take whole, a damaged, cut or over-long one, is left
// to the streaming inflation, which decides what such a stream yields.
Whole inflateWhole(int in, int out, int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  if (!couldBeWhole(unpackedSize, storedSize) || ::posix_fallocate(out, 0, unpackedSize) != 0) return Whole::Unsuited;
  const auto outSize = static_cast<std::size_t>(unpackedSize);
  StoredBytes input(in, offset, static_cast<std::size_t>(storedSize));
  OutputBytes output(out, outSize);
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!input.data() || !output.data() || !decompressor) return Whole::Unsuited;
  std::size_t produced = 0;
  if (libdeflate_zlib_decompress(decompressor.get(), input.data(), static_cast<std::size_t>(storedSize), output.data(),
                                 outSize, &produced) != LIBDEFLATE_SUCCESS) {
    return Whole::Unsuited;
  }
  return ::ftruncate(out, static_cast<off_t>(produced)) == 0 ? Whole::Inflated : Whole::Unsuited;
}

bool inflateStored(const std::string& source, const std::string& target, int64_t unpackedSize,
                   int64_t storedSize, int64_t offset) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid() || unpackedSize < 0 || storedSize < 0) return false;
  // The whole stored range must be readable, as a single read of it would be.
  if (!rangeInside(offset, storedSize, fileSize(in.get()))) return false;
  PendingFile out(target);
  if (!out.valid()) return false;
  if (inflateWhole(in.get(), out.fd(), unpackedSize, storedSize, offset) == Whole::Unsuited) {
    if (::ftruncate(out.fd(), 0) != 0) return false;
    if (!inflateStreaming(in.get(), out.fd(), unpackedSize, storedSize, offset)) return false;
  }
  return out.commit();
}

}  // namespace

bool extractStoredFile(const std::string& source, const std::string& target, bool compressed,
                       int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  return compressed ? inflateStored(source, target, unpackedSize, storedSize, offset)
                    : copyRaw(source, target, unpackedSize, offset);
}

bool UnpackedSizeAllowed(StoredUse use, bool compressed, int64_t unpackedSize, int64_t storedSize) {
  if (!compressed) return true;  // a raw copy is no larger than the package itself
  switch (use) {
    case StoredUse::Picture: return unpackedSize <= kLargestPicture;
    case StoredUse::Media:
      return unpackedSize <= kLargestDenseMedia || unpackedSize / kMostMediaPacking <= storedSize;
  }
  return false;
}

bool isSafeExtension(std::string_view extension) {
  if (extension.size() < 2 || extension[0] != '.') return false;
  return std::all_of(extension.begin() + 1, extension.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

int WindowsVersionClass() { return -1; }

}  // namespace lumagrove
