// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/file_registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <iterator>
#include <utility>

namespace lumagrove {
namespace {

// Keeps registry keys in one text file that several processes may use at once. Readers copy the
// file's content under a shared lock; writers go through update, which holds an exclusive lock
// while it reads the file afresh, edits it and swaps in a new one. An open key answers reads from
// its snapshot and sends each write through update, which renews that snapshot. The lock is on a
// separate file because the rename replaces the settings file, and a lock on the replaced one
// would not keep out a process that opens the new one.
constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";

// Reads errno, so it has to be called before anything else can overwrite it.
[[noreturn]] void failSystem(const std::string& what) {
  throw RegistryError(what + ": " + std::strerror(errno));
}

// An advisory lock on the store's lock file, held while alive.
class FileLock {
 public:
  // Waits until the lock is free. A flock lock belongs to the open file, and each FileLock opens
  // its own, so two of them exclude each other even within one process.
  FileLock(const std::filesystem::path& path, bool exclusive, bool createFolder) {
    if (createFolder) {
      std::error_code ignored;
      // The result can be ignored: if the folder is still missing, the open below fails and
      // reports it.
      std::filesystem::create_directories(path.parent_path(), ignored);
    }
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      if (exclusive) failSystem("cannot lock " + path.string());
      return;  // a reader goes on without a lock where it cannot make one
    }
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) failSystem("cannot lock " + path.string());
    }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock. The lock file itself stays, since deleting it
    // would let one process lock the old file while another locks a new one.
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The file's bytes; none when there is no file.
std::optional<std::string> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Only a file that is really absent counts as empty. One that exists but cannot be opened is
    // an error, or update would replace it with a file holding nothing but the new edit.
    if (!std::filesystem::exists(file)) return std::nullopt;
    throw RegistryDamagedError("cannot read " + file.string());
  }
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RegFile readFile(const std::filesystem::path& file) {
  const auto bytes = readBytes(file);
  return bytes ? RegFile::parse(*bytes, file.string()) : RegFile{};
}

void writeAll(int fd, const std::string& text, const std::string& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the text, hence the loop; zero bytes count as a failure so
    // that it cannot spin forever.
    if (n <= 0) failSystem("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
}

// Files a writer killed mid-write left behind; only called under the lock.
void removeStaleTemporaries(const std::filesystem::path& file) {
  std::error_code error;
  // Has to match the name that replaceFile gives its temporary file.
  std::string prefix = file.filename().string() + ".tmp";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), error);
  }
}

void replaceFile(const std::filesystem::path& file, const std::string& text) {
  std::string temporary = file.string() + ".tmpXXXXXX";
  // mkstemp fills in the X's in place, so from here on the string names the real file. It lies in
  // the same folder because rename cannot cross file systems.
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) failSystem("cannot write beside " + file.string());
  try {
    writeAll(fd, text, temporary);
    if (::fsync(fd) != 0) failSystem("cannot write " + temporary);
    // fd becomes -1 before the result of close is looked at, so the handler below does not close
    // it a second time.
    if (::close(std::exchange(fd, -1)) != 0) failSystem("cannot write " + temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) failSystem("cannot replace " + file.string());
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Syncing the folder makes the rename itself last through a power loss. A failure here is not
  // reported, as the new file is already in place.
  int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

// One open key. Values written by other processes become visible here only after a write through
// this object, or by opening the key again.
class FileRegistryKey final : public RegistryKey {
 public:
  // Keeps its own handle on the file, so it may outlive the store it came from.
  FileRegistryKey(const FileRegistryStore& store, std::string path, RegSection snapshot)
      : store_(store), path_(std::move(path)), snapshot_(std::move(snapshot)) {}

  ValueType valueType(const std::string& name) const override {
    const RegEntry* entry = RegFile::findValue(snapshot_, name);
    return entry ? entry->type : ValueType::Missing;
  }

  int32_t readNumber(const std::string& name) const override {
    return valueOf(name, ValueType::Number, "a number").number;
  }

  std::string readString(const std::string& name) const override {
    return valueOf(name, ValueType::String, "a string").text;
  }

  void writeNumber(const std::string& name, int32_t value) override {
    change([&](RegSection& section) { RegFile::setNumber(section, name, value); });
  }

  void writeString(const std::string& name, const std::string& value) override {
    change([&](RegSection& section) { RegFile::setString(section, name, value); });
  }

  void deleteValue(const std::string& name) override {
    change([&](RegSection& section) { RegFile::removeValue(section, name); });
  }

 private:
  // A missing value and one of another type both throw; nothing is converted. The reference points
  // into snapshot_, so it must not be kept across a write.
  const RegEntry& valueOf(const std::string& name, ValueType type, const char* what) const {
    const RegEntry* entry = RegFile::findValue(snapshot_, name);
    if (!entry) throw RegistryError(store_.file().string() + ": [" + path_ + "] has no value \"" + name + "\"");
    if (entry->type != type) {
      throw RegistryError(store_.file().string() + ": [" + path_ + "] \"" + name + "\" is not " + what);
    }
    return *entry;
  }

  void change(const std::function<void(RegSection&)>& edit) {
    store_.update([&](RegFile& file) {
      // The edit is applied to the section as it is in the file now, not to the snapshot. Two
      // processes that write different values of one key therefore keep each other's changes.
      RegSection& section = file.findOrAdd(path_);
      edit(section);
      snapshot_ = section;
    });
  }

  FileRegistryStore store_;
  std::string path_;
  RegSection snapshot_;
};

}  // namespace

FileRegistryStore::FileRegistryStore(std::filesystem::path file)
    : file_(std::move(file)), lock_(file_.string() + ".lock") {}

std::filesystem::path FileRegistryStore::defaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // An empty variable counts as unset. With neither variable set, the result is
  // /.config/lumagrove/user.reg.
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : "/") / ".config";
  }
  return base / "lumagrove" / "user.reg";
}

RegFile FileRegistryStore::load() const {
  // Reading creates no folder. Where it is missing, the lock file cannot be made, and the read
  // goes on to find no file.
  FileLock lock(lock_, false, false);
  return readFile(file_);
}

void FileRegistryStore::update(const std::function<void(RegFile&)>& change) {
  // The lock covers everything from the read to the rename, so no other writer's change is lost in
  // between. The callback must not call load or update on the same store, as it would wait for the
  // lock held here.
  FileLock lock(lock_, true, true);
  RegFile file = readFile(file_);
  change(file);
  removeStaleTemporaries(file_);
  replaceFile(file_, file.serialize());
}

std::unique_ptr<RegistryKey> FileRegistryStore::openKeyAlone(const std::string& path) {
  const std::string full = std::string(kRoot) + path;
  std::optional<std::string> bytes;
  {
    // The lock is needed only while the bytes are copied; parsing works on the copy.
    FileLock lock(lock_, false, false);
    bytes = readBytes(file_);
  }
  if (!bytes) return nullptr;
  auto section = RegFile::parseSection(*bytes, file_.string(), full);
  return section ? std::make_unique<FileRegistryKey>(*this, full, std::move(*section)) : nullptr;
}

std::unique_ptr<RegistryKey> FileRegistryStore::openKey(const std::string& path, bool create) {
  std::string full = std::string(kRoot) + path;
  // No such key can be in the file; making one is refused before the file is touched.
  if (!RegFile::isStorableName(full)) {
    if (!create) return nullptr;
    RegFile::requireStorableName(full, "key");
  }
  RegFile file = load();
  if (const RegSection* section = file.find(full)) {
    return std::make_unique<FileRegistryKey>(*this, full, *section);
  }
  if (!create) return nullptr;
  RegSection created;
  // load has released its lock by now, so another process may have added the key meanwhile.
  // findOrAdd looks in the freshly read file and then returns that section with its values.
  update([&](RegFile& current) { created = current.findOrAdd(full); });
  return std::make_unique<FileRegistryKey>(*this, full, created);
}

}  // namespace lumagrove
