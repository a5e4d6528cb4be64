// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace lumagrove {

// Reads byte ranges from a descriptor or from memory, with one bounds test in front of both. A
// file read that returns false may already have filled part of the buffer. The subtraction avoids
// overflow: for size 100, offset 90 and length 20, 20 exceeds 10 and the range is refused.
bool rangeInside(int64_t offset, int64_t length, int64_t size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

FileSource::FileSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    // close() may change errno, and the destructor does not run when a constructor throws.
    int error = errno;
    ::close(fd_);
    throw std::system_error(error, std::generic_category(), "cannot read the size of " + path);
  }
  size_ = info.st_size;
}

FileSource::~FileSource() { ::close(fd_); }

bool FileSource::readAt(int64_t offset, std::span<uint8_t> out) const {
  if (!rangeInside(offset, static_cast<int64_t>(out.size()), size_)) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file now ends before size_; going on would loop forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool MemorySource::readAt(int64_t offset, std::span<uint8_t> out) const {
  if (!rangeInside(offset, static_cast<int64_t>(out.size()), size())) return false;
  std::copy_n(bytes_.begin() + offset, out.size(), out.begin());
  return true;
}

}  // namespace lumagrove
