// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: keys holding named values, each a 32-bit number or a
// string, as the registry of the current user keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace lumagrove {

enum class ValueType { Missing, Number, String, Other };

// A value of the wrong type, a store that cannot be read or parsed, or a
// write that failed. The message names the file and line where it can.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store as a whole cannot be read: its file is damaged or unreadable.
// Nothing in it can be trusted, and it must not be written over.
class RegistryDamagedError : public RegistryError {
 public:
  using RegistryError::RegistryError;
};

// One key. Reads see the key as it was when it was opened; each write goes to
// the store at once, on its own.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  virtual ValueType valueType(const std::string& name) const = 0;
  bool valueExists(const std::string& name) const { return valueType(name) != ValueType::Missing; }
  // Throw RegistryError when the value is missing or of another type.
  virtual int32_t readNumber(const std::string& name) const = 0;
  virtual std::string readString(const std::string& name) const = 0;  // UTF-8
  virtual void writeNumber(const std::string& name, int32_t value) = 0;
  virtual void writeString(const std::string& name, const std::string& value) = 0;
  virtual void deleteValue(const std::string& name) = 0;
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // `path` is relative to the current user's root, parts separated by '\'
  // ("Software\Lumagrove\My Saver"); names compare without regard to case.
  // Returns nullptr when the key does not exist and `create` is false.
  virtual std::unique_ptr<RegistryKey> openKey(const std::string& path, bool create) = 0;
  // The key `path` read on its own: damage elsewhere in the store does not
  // keep it from being read (RegistryDamagedError only for damage of its own
  // or a store that cannot be read at all). Returns nullptr when it does not
  // exist.
  virtual std::unique_ptr<RegistryKey> openKeyAlone(const std::string& path) { return openKey(path, false); }
};

}  // namespace lumagrove
