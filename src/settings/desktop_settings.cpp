// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/desktop_settings.h"

#include <charconv>
#include <optional>
#include <string>

namespace lumagrove {
namespace {

// Decides whether the end of a show asks for a password, from one value that may be stored as a
// number or as text. An absent key, an absent value or a zero answers no. A value of another kind,
// text that is no number, or a RegistryError goes through the ask helper, which writes the reason
// to the error stream and answers yes.
constexpr const char* kUsePassword = "ScreenSaveUsePassword";

// A whole decimal number, as the string form writes it; none for anything else.
std::optional<int64_t> numberIn(const std::string& text) {
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Parsing stops at the first character that does not fit, so the end is checked too: "1x" is
  // refused, and so is a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

}  // namespace

bool ScreenSaveUsePassword(RegistryStore& store, std::ostream& errors) {
  auto ask = [&](const std::string& why) {
    errors << "lumasaver: " << why << "; the password is asked for before the show ends\n";
    return true;
  };
  try {
    const auto key = store.openKeyAlone(kDesktopKey);
    if (!key) return false;
    switch (key->valueType(kUsePassword)) {
      case ValueType::Missing: return false;
      case ValueType::Number: return key->readNumber(kUsePassword) != 0;
      case ValueType::String: {
        const std::string text = key->readString(kUsePassword);
        if (const auto number = numberIn(text)) return *number != 0;
        return ask("\"" + std::string(kUsePassword) + "\" is \"" + text + "\", not a number");
      }
      case ValueType::Other: break;
    }
    return ask("\"" + std::string(kUsePassword) + "\" is neither a number nor a string");
  } catch (const RegistryError& error) {
    return ask(std::string("the desktop settings cannot be read: ") + error.what());
  }
}

}  // namespace lumagrove
