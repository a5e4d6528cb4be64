#include "package/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "package/byte_source.h"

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

bool inflateStored(const std::string& source, const std::string& target, int64_t unpackedSize,
                   int64_t storedSize, int64_t offset) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid() || unpackedSize < 0 || storedSize < 0) return false;
  // The whole stored range must be readable, as a single read of it would be.
  if (!rangeInside(offset, storedSize, fileSize(in.get()))) return false;
  Inflater inflater;
  PendingFile out(target);
  if (!inflater.ready || !out.valid()) return false;

  std::vector<uint8_t> input(std::min<std::size_t>(kInflateBuffer, static_cast<std::size_t>(storedSize)));
  std::vector<uint8_t> output(std::min<std::size_t>(kInflateBuffer, static_cast<std::size_t>(unpackedSize)));
  int64_t inputLeft = storedSize;
  int64_t outputLeft = unpackedSize;
  z_stream& z = inflater.stream;
  int status = Z_OK;
  while (outputLeft > 0 && status != Z_STREAM_END) {
    if (z.avail_in == 0) {
      if (inputLeft == 0) break;  // input used up: keep what was produced
      auto chunk = static_cast<std::size_t>(std::min<int64_t>(inputLeft, int64_t(input.size())));
      if (!readAllAt(in.get(), input.data(), chunk, offset)) return false;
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
    if (!writeAll(out.fd(), output.data(), produced)) return false;
    outputLeft -= static_cast<int64_t>(produced);
    if (status == Z_BUF_ERROR && z.avail_in != 0 && produced == 0) return false;
  }
  return out.commit();
}

}  // namespace

bool extractStoredFile(const std::string& source, const std::string& target, bool compressed,
                       int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  return compressed ? inflateStored(source, target, unpackedSize, storedSize, offset)
                    : copyRaw(source, target, unpackedSize, offset);
}

bool isSafeExtension(std::string_view extension) {
  if (extension.size() < 2 || extension[0] != '.') return false;
  return std::all_of(extension.begin() + 1, extension.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

int WindowsVersionClass() { return -1; }

}  // namespace lumagrove
