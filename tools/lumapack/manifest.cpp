// SPDX-License-Identifier: GPL-3.0-or-later
#include "manifest.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <climits>
#include <set>
#include <string_view>

#include "package/package_layout.h"
#include "package/stored_file.h"
#include "package/windows1252.h"
#include "package/effect_codes.h"
#include "package/effect_names.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// Turns the text of a TOML manifest into a PackagePlan, stopping at the first mistake with a
// ManifestError that gives file, line and field. Control runs from loadManifest through
// readManifestText, which parses, to planOf, which wraps the root table and its subtables in
// TableReaders and hands them to the read functions; these fill the plan's directory, strings and
// records. A reader remembers the keys asked of it, so refuseUnknownKeys must come after the last
// read of its table. Masks and entry sounds are counted before the items are read, because items
// refer to them by index.
constexpr int kMaxShortString = 251;  // an sstr[252] field
// The limit for texts kept among the plan's strings instead of in a record's field; text()
// measures it in Windows-1252 bytes.
constexpr int kMaxPackageString = 0xFFFF;

// Reads the keys of one TOML table, checking each value, and refuses keys it
// was not asked for.
class TableReader {
 public:
  // Keeps references to the table and the manifest's path, so both must outlive the reader.
  // `where` is the table's own name, such as "items[3].caption", and is empty for the root.
  TableReader(const toml::table& table, std::string where, const fs::path& manifest)
      : table_(table), where_(std::move(where)), manifest_(manifest) {}

  // Being [[noreturn]], this lets callers use a pointer or optional right after checking it, and
  // end a value-returning method with a failure.
  [[noreturn]] void fail(const toml::source_region& at, std::string_view key, const std::string& message) const {
    throw ManifestError(manifest_.string() + ":" + std::to_string(at.begin.line) + ": " + fieldName(key) + ": " +
                        message);
  }
  [[noreturn]] void fail(std::string_view key, const std::string& message) const {
    // An absent key has no position of its own, so a missing required key is reported at the line
    // of its table.
    const toml::node* node = table_.get(key);
    fail(node ? node->source() : table_.source(), key, message);
  }

  std::string fieldName(std::string_view key) const {
    // With where_ "items[3].caption" and key "size" this gives "items[3].caption.size"; at the
    // root it is the bare key.
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
  }

  bool has(std::string_view key) {
    // Marks the key as asked for even when it is absent. The reading methods below begin with this
    // call, and that is what makes a key known to refuseUnknownKeys.
    used_.insert(std::string(key));
    return table_.contains(key);
  }

  int32_t integer(std::string_view key, int64_t low, int64_t high, int32_t otherwise) {
    // The default is returned as it is, without the range check.
    if (!has(key)) return otherwise;
    // A number written with a fraction, even 5.0, is no TOML integer and is refused, not rounded.
    const auto* value = table_.get(key)->as_integer();
    if (!value) fail(key, "must be a whole number");
    int64_t number = value->get();
    // Compared in 64 bits before narrowing: 4294967301 would otherwise be cut to 5 and pass as
    // valid. Callers must give bounds that fit int32_t.
    if (number < low || number > high) {
      fail(key, std::to_string(number) + " is out of range " + std::to_string(low) + ".." + std::to_string(high));
    }
    return static_cast<int32_t>(number);
  }

  bool flag(std::string_view key, bool otherwise) {
    if (!has(key)) return otherwise;
    const auto* value = table_.get(key)->as_boolean();
    if (!value) fail(key, "must be true or false");
    return value->get();
  }

  // UTF-8 in the manifest, in any script. The package stores it as it is in
  // its UTF-8 texts, and as the closest Windows-1252 text (one byte for each
  // character) in its field, which holds `maxCharacters`.
  struct Text {
    std::string stored;  // Windows-1252
    std::string utf8;
  };
  Text text(std::string_view key, std::size_t maxCharacters) {
    // An absent key gives the same two empty texts as an empty string, so callers cannot tell the
    // two apart.
    if (!has(key)) return {};
    const auto* value = table_.get(key)->as_string();
    if (!value) fail(key, "must be a string");
    const std::string& utf8 = value->get();
    // Checked before the conversion, so that the length counted below is that of well-formed text.
    if (!isValidUtf8(utf8)) fail(key, "is not UTF-8 text");
    std::string stored = utf8ToWindows1252Lossy(utf8);
    // The limit counts stored bytes, not UTF-8 bytes: 251 times "é" fits a field of 251, though it
    // takes 502 bytes in UTF-8.
    if (stored.size() > maxCharacters) {
      fail(key, "is " + std::to_string(stored.size()) + " characters long; the field holds " +
                    std::to_string(maxCharacters));
    }
    // TOML can write a zero character as an escape, so one can arrive here although the manifest
    // shows none.
    if (stored.find('\0') != std::string::npos) fail(key, "must not hold a zero character");
    return {std::move(stored), utf8};
  }

  // "#RRGGBB", or a number in the package's form 0x00BBGGRR (negative numbers
  // name system colours); `allowNone` also takes "none".
  int32_t color(std::string_view key, int32_t otherwise, bool allowNone = false) {
    if (!has(key)) return otherwise;
    const toml::node* node = table_.get(key);
    if (const auto* number = node->as_integer()) {
      // Checked in 64 bits before the cast. 0xFFFFFFFF is above INT32_MAX and refused, so a system
      // colour has to be written as a negative number.
      if (number->get() < INT32_MIN || number->get() > INT32_MAX) fail(key, "is not a 32-bit colour value");
      return static_cast<int32_t>(number->get());
    }
    auto text = node->is_string() ? node->value<std::string>() : std::nullopt;
    // Without `allowNone` the word falls through to the length test below and is refused like
    // other words.
    if (text && allowNone && *text == "none") return kNoColor;
    // The digits are checked before std::stoul sees them, because it would accept leading spaces
    // or a sign and stop quietly at the first character that is no digit.
    if (!text || text->size() != 7 || (*text)[0] != '#' ||
        text->find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      fail(key, allowNone ? "must be \"#RRGGBB\", \"none\" or a number" : "must be \"#RRGGBB\" or a number");
    }
    auto rgb = static_cast<uint32_t>(std::stoul(text->substr(1), nullptr, 16));
    // Swaps red and blue: "#FF8000" is read as 0xFF8000, blue 0x00 moves up, green 0x80 stays, red
    // 0xFF moves down, and the result is 0x0080FF.
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
  }

  // One of `names` (case, spaces, hyphens and underscores ignored), or its
  // index as a number; `lowest` below 0 also takes the numbers up to 0 (an
  // item's -1: the settings' choice).
  int32_t choice(std::string_view key, std::span<const std::string_view> names, int32_t otherwise, int lowest = 0) {
    if (!has(key)) return otherwise;
    const toml::node* node = table_.get(key);
    // integer() does the range check: with six names and `lowest` -1 it takes -1..5.
    if (node->is_integer()) return integer(key, lowest, int64_t(names.size()) - 1, otherwise);
    auto text = node->is_string() ? node->value<std::string>() : std::nullopt;
    // A value that is neither integer nor string leaves `text` empty, skips the loop and ends in
    // the failure below.
    for (std::size_t i = 0; text && i < names.size(); ++i) {
      if (ComparableName(*text) == ComparableName(names[i])) return static_cast<int32_t>(i);
    }
    std::string list;
    for (auto name : names) list += (list.empty() ? "" : ", ") + std::string("\"") + std::string(name) + "\"";
    fail(key, "must be one of " + list + " or their number " + std::to_string(lowest) + ".." +
                  std::to_string(names.size() - 1));
  }

  // A list of names, each one of `names`; their indices.
  std::vector<int> choices(std::string_view key, std::span<const std::string_view> names) {
    // Unlike choice(), names must match exactly, case included, and numbers are not taken. The
    // indices keep the manifest's order, and a repeated name gives a repeated index.
    std::vector<int> chosen;
    if (!has(key)) return chosen;
    const toml::array* list = table_.get(key)->as_array();
    if (!list) fail(key, "must be a list of names");
    for (const auto& entry : *list) {
      auto text = entry.is_string() ? entry.value<std::string>() : std::nullopt;
      auto found = text ? std::find(names.begin(), names.end(), *text) : names.end();
      if (found == names.end()) {
        std::string known;
        for (auto name : names) known += (known.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        // Points at the entry itself, since a list may run over several lines.
        fail(entry.source(), key, "each name must be one of " + known);
      }
      chosen.push_back(static_cast<int>(found - names.begin()));
    }
    return chosen;
  }

  // A list of effects, each a number 1..120, an effect's name, a family's
  // name or "all"; stored one byte per effect, in ascending order, each once
  // (as the configuration panel stores a selection), so that every selection
  // fits an item's field.
  static_assert(kEffectCount <= kMaxShortString);
  // For example, [7, 2, 7] gives the two bytes 2 and 7. An absent key gives `otherwise`, while an
  // empty list gives an empty string.
  std::string effects(std::string_view key, std::string otherwise = {}) {
    if (!has(key)) return otherwise;
    const toml::array* list = table_.get(key)->as_array();
    if (!list) fail(key, "must be a list of effects (numbers, names or families: `lumapack effects` lists them)");
    // The set does both the sorting and the removal of duplicates, which also arise when a family
    // and one of its members are listed together.
    std::set<int> chosen;
    for (const auto& entry : *list) {
      for (int effect : effectsOf(entry, key)) chosen.insert(effect);
    }
    std::string codes;
    for (int effect : chosen) codes += static_cast<char>(effect);
    return codes;
  }

  std::vector<int> effectsOf(const toml::node& entry, std::string_view key) const {
    if (const auto* number = entry.as_integer()) {
      // The clamp keeps the narrowing from wrapping: 4294967297 would become 1 and pass as a valid
      // effect, but is clamped to INT32_MAX and refused.
      if (!IsEffectNumber(static_cast<int>(std::clamp<int64_t>(number->get(), -1, INT32_MAX)))) {
        fail(entry.source(), key, "effect numbers run from 1 to " + std::to_string(kEffectCount));
      }
      return {static_cast<int>(number->get())};
    }
    if (const auto* word = entry.as_string()) {
      // One word may stand for several effects, hence a list; a word that stands for none is
      // refused, not ignored.
      std::vector<int> named = EffectsNamed(word->get());
      if (named.empty()) {
        fail(entry.source(), key, "\"" + word->get() + "\" is no effect's name or family: `lumapack effects` lists them");
      }
      return named;
    }
    fail(entry.source(), key, "each effect is a number, a name or a family: `lumapack effects` lists them");
  }

  // A file that must exist, relative to the manifest's folder.
  std::optional<fs::path> file(std::string_view key) {
    if (!has(key)) return std::nullopt;
    const toml::node* node = table_.get(key);
    auto name = node->is_string() ? node->value<std::string>() : std::nullopt;
    if (!name || name->empty()) fail(key, "must be a file name");
    // For the manifest "shows/a.toml" the name "x.png" becomes "shows/x.png"; a manifest given
    // without a folder leaves it relative to the working directory.
    fs::path path = fs::path(*name).is_absolute() ? fs::path(*name) : manifest_.parent_path() / *name;
    std::error_code error;
    // The overload with an error code answers false where the other would throw, so a path that
    // cannot be examined gets the same message, with its line, as a missing one. A folder is
    // refused too.
    if (!fs::is_regular_file(path, error)) fail(key, "no such file: " + path.string());
    return path;
  }

  // Null means that the key is absent, not an error. Only the subtable's own key is marked as used
  // here; its contents need a TableReader of their own.
  const toml::table* subtable(std::string_view key) {
    if (!has(key)) return nullptr;
    const toml::table* sub = table_.get(key)->as_table();
    if (!sub) fail(key, "must be a table");
    return sub;
  }

  const toml::array* tableArray(std::string_view key) {
    if (!has(key)) return nullptr;
    const toml::array* list = table_.get(key)->as_array();
    // forEachTable relies on this check when it dereferences as_table() for the elements.
    if (!list || !list->is_array_of_tables()) fail(key, "must be an array of tables ([[" + std::string(key) + "]])");
    return list;
  }

  void refuseUnknownKeys() const {
    // Stops at the first unknown key. A key read only under some condition would be refused
    // whenever that condition is false, so read a table's keys unconditionally.
    for (const auto& [key, node] : table_) {
      if (!used_.contains(std::string(key.str()))) fail(node.source(), key.str(), "unknown key");
    }
  }

  const fs::path& manifest() const { return manifest_; }
  const std::string& where() const { return where_; }

 private:
  const toml::table& table_;
  std::string where_;
  const fs::path& manifest_;
  std::set<std::string> used_;
};

// A name's index in these arrays is the value written to the plan, so new names belong at the end
// and the order must stay.
constexpr std::array<std::string_view, 3> kDisplayOrders = {"sequential", "random", "shuffle"};
constexpr std::array<std::string_view, 3> kPictureModes = {"tile", "fit", "center"};
// The size-and-position modes 0..5 (package/stretch_mode.h).
constexpr std::array<std::string_view, 6> kStretchModes = {"fit",           "stretch",
                                                           "unchanged",     "unchanged random",
                                                           "fit if larger", "fit if larger random"};

// The extension of a stored file, as the engine will see it.
std::string extensionOf(TableReader& reader, const fs::path& path, std::size_t maxLength) {
  // path.extension() includes the dot, and `maxLength` counts it: a limit of 5 takes ".jpeg" but
  // not ".jpeg2".
  std::string extension = path.extension().string();
  if (!isSafeExtension(extension) || extension.size() > maxLength) {
    reader.fail("file", "the file name must end in a dot and 1 to " + std::to_string(maxLength - 1) +
                            " letters or digits (\"" + extension + "\")");
  }
  return extension;
}

StoredInput storedInput(TableReader& reader, const fs::path& path) {
  // Reads the key "compress", so it must run before the table's refuseUnknownKeys, or a manifest
  // that sets the key would be refused.
  return StoredInput{path, reader.flag("compress", true)};
}

fs::path requiredFile(TableReader& reader) {
  auto path = reader.file("file");
  // fail() does not return, so the dereference below only happens with a path present.
  if (!path) reader.fail("file", "is required");
  return *path;
}

// Also runs on an empty table when the manifest has no [defaults], so the fallback values written
// here are the real defaults. `effects` comes separately because the plan keeps it among its
// strings, not in the directory.
void readDefaults(TableReader& r, PackageDirectory& d, std::string& effects) {
  d.DefaultSeconds = r.integer("seconds", 1, 60, 5);
  d.DefaultDisplayOrder = r.choice("display_order", kDisplayOrders, 0);
  d.DefaultStretch = r.choice("stretch", kStretchModes, 0);
  d.DefaultEffectSpeed = r.integer("effect_speed", 1, 10, 5);
  effects = r.effects("effects");
  d.DefaultLoop = r.flag("loop", true);
  d.DefaultMute = r.flag("mute", false);
  d.DefaultShuffleMelody = r.flag("shuffle_melody", false);
  d.DefaultDesktopStart = r.flag("desktop_start", false);
  d.DefaultPlayOneRandom = r.flag("play_one_random", false);
  d.DefaultExitMouseMove = r.flag("exit_mouse_move", true);
  d.DefaultExitMouseButton = r.flag("exit_mouse_button", true);
  d.DefaultExitKeyboard = r.flag("exit_keyboard", true);
  d.DefaultExitESC = r.flag("exit_esc", true);
  d.DefaultDisableTwoMonitors = r.flag("disable_two_monitors", false);
  r.refuseUnknownKeys();
}

void readBackground(TableReader& r, PackagePlan& plan) {
  auto& d = plan.directory;
  d.BackgroundColor = r.color("color", 0);
  d.BackgroundColor2 = r.color("color2", 0);
  d.GradientStyle = r.integer("gradient_style", 1, 8, 1);
  d.DesktopBackground = r.flag("desktop", false);
  d.RandomColors = r.flag("random_colors", false);
  d.RandomGradient = r.flag("random_gradient", false);
  d.RenewBackground = r.flag("renew", false);
  d.BackgroundImageMode = r.choice("picture_mode", kPictureModes, 0);
  // The picture is optional: without it both the extension and plan.background stay unset, and
  // only the colours and flags apply.
  if (auto picture = r.file("picture")) {
    d.BackgroundExt = extensionOf(r, *picture, 5);
    plan.background = StoredInput{*picture, true};
  }
  r.refuseUnknownKeys();
}

void readLogo(TableReader& r, PackagePlan& plan) {
  auto& d = plan.directory;
  // A [logo] table without a file is refused, unlike a [background] without a picture.
  auto path = requiredFile(r);
  d.LogoExt = extensionOf(r, path, 5);
  // The flag is fixed to true where items take it from "compress"; that key is unknown in this
  // table and refused.
  plan.logo = StoredInput{path, true};
  d.LogoPosition = r.integer("position", 0, 8, 0);
  d.LogoOffsetX = r.integer("offset_x", INT32_MIN, INT32_MAX, 0);
  d.LogoOffsetY = r.integer("offset_y", INT32_MIN, INT32_MAX, 0);
  // An absent key and the word "none" both give kNoColor.
  d.LogoTransparentColor = r.color("transparent_color", kNoColor, true);
  r.refuseUnknownKeys();
}

void readCaption(TableReader& r, ItemRecord& item) {
  const auto text = r.text("text", kMaxShortString);
  item.CaptionText = text.stored;
  // CaptionUtf8 is left unset for an empty text, so its presence tells that there is a caption to
  // show in UTF-8.
  if (!text.utf8.empty()) item.CaptionUtf8 = text.utf8;
  item.CaptionFont = r.text("font", kMaxShortString).stored;
  item.CaptionSize = r.integer("size", 1, 1000, 24);
  // Packs the four flags into bits 1, 2, 4 and 8: bold and italic together give 6.
  item.CaptionStyle = (r.flag("underline", false) ? 1 : 0) | (r.flag("bold", false) ? 2 : 0) |
                      (r.flag("italic", false) ? 4 : 0) | (r.flag("strikeout", false) ? 8 : 0);
  item.CaptionColor = r.color("color", 0xFFFFFF);
  item.CaptionBoxColor = r.color("box_color", 0);
  item.CaptionPosition = r.integer("position", 0, 8, 7);
  item.CaptionOffsetX = r.integer("offset_x", INT32_MIN, INT32_MAX, 0);
  item.CaptionOffsetY = r.integer("offset_y", INT32_MIN, INT32_MAX, 0);
  item.CaptionTransparent = r.flag("transparent", false);
  item.CaptionMultiLine = r.flag("multi_line", false);
  item.CaptionShadow = r.flag("shadow", false);
  r.refuseUnknownKeys();
}

std::pair<ItemRecord, StoredInput> readItem(TableReader& r, int maskCount, int soundCount) {
  ItemRecord item;
  auto path = requiredFile(r);
  item.Extension = extensionOf(r, path, 5);
  item.ItemSeconds = r.integer("seconds", -2, 86400, 0);
  // The fourth argument lets the manifest write -1 itself, the same value an absent key gives.
  item.ItemStretch = r.choice("stretch", kStretchModes, -1, -1);
  // With two masks the range is -1..1; with none it shrinks to -1..-1, so that an index to a mask
  // that is not there cannot get into the record. Entry sounds work the same way.
  item.MaskIndex = r.integer("mask", -1, maskCount - 1, -1);
  item.EntrySoundIndex = r.integer("entry_sound", -1, soundCount - 1, -1);
  // Bits 1, 2 and 4: mirror and grayscale together give 5.
  item.PictureFlags = (r.flag("mirror", false) ? 1 : 0) | (r.flag("flip", false) ? 2 : 0) |
                      (r.flag("grayscale", false) ? 4 : 0);
  item.ItemEffects = r.effects("effects");
  item.ItemEffectSpeed = r.integer("effect_speed", -1, 10, -1);
  // The range -1..10 has a hole at 0 that integer() cannot express, hence this second check.
  if (item.ItemEffectSpeed == 0) r.fail("effect_speed", "must be 1..10, or -1 for the settings' effects");
  if (const toml::table* caption = r.subtable("caption")) {
    // The caption gets its own reader, so its keys are checked by readCaption and errors read like
    // "items[2].caption.size".
    TableReader captionReader(*caption, r.where() + ".caption", r.manifest());
    readCaption(captionReader, item);
  }
  auto input = storedInput(r, path);
  r.refuseUnknownKeys();
  return {item, input};
}

std::pair<MaskRecord, StoredInput> readMask(TableReader& r) {
  // The index here becomes MaskKind, and maskExtension in picture_check.cpp turns it back into an
  // extension; both must keep the same order.
  static constexpr std::array<std::string_view, 3> kKinds = {".bmp", ".png", ".gif"};
  MaskRecord mask;
  auto path = requiredFile(r);
  std::string extension = path.extension().string();
  // Lets "MASK.PNG" match ".png", giving kind 1. The cast to unsigned char is needed because
  // std::tolower is undefined for negative values other than EOF.
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto kind = std::find(kKinds.begin(), kKinds.end(), extension);
  if (kind == kKinds.end()) r.fail("file", "a mask is a .bmp, .png or .gif picture");
  mask.MaskKind = static_cast<uint8_t>(kind - kKinds.begin());
  auto input = storedInput(r, path);
  r.refuseUnknownKeys();
  return {mask, input};
}

template <class Record>
std::pair<Record, StoredInput> readSound(TableReader& r, std::size_t maxExtension) {
  // Serves entry sounds and melodies, which differ here only in the record type and the longest
  // extension: 7 characters with the dot for the first, 5 for the second.
  Record record;
  auto path = requiredFile(r);
  record.Extension = extensionOf(r, path, maxExtension);
  auto input = storedInput(r, path);
  r.refuseUnknownKeys();
  return {record, input};
}

// Calls `read` with a reader for each table of the array `key`.
template <class Read>
void forEachTable(TableReader& top, std::string_view key, Read read) {
  // An absent key gives null, and the loop then does not run.
  const toml::array* list = top.tableArray(key);
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    // A fresh reader for each table keeps the used keys apart, so a key read in one element does
    // not count for the next. The index in the name starts at 0.
    TableReader reader(*list->get(i)->as_table(), std::string(key) + "[" + std::to_string(i) + "]",
                       top.manifest());
    read(reader);
  }
}

std::size_t arrayLength(const toml::table& root, std::string_view key) {
  // Looks at the root directly, without marking the key as used. A value of the wrong type counts
  // as 0 here and is refused later by tableArray().
  const toml::array* list = root.get_as<toml::array>(key);
  return list ? list->size() : 0;
}

void readTopLevel(TableReader& r, PackagePlan& plan) {
  auto& s = plan.strings;
  // Created even when the texts turn out empty, so utf8Texts is present in each plan made from a
  // manifest.
  Utf8Texts& utf8 = plan.utf8Texts.emplace();
  auto read = [&](PackageString which, std::string_view key) {
    auto text = r.text(key, kMaxPackageString);
    s[which] = std::move(text.stored);
    // Empty texts get no UTF-8 entry, while the Windows-1252 string above is assigned in either
    // case.
    if (!text.utf8.empty()) utf8.strings[which] = std::move(text.utf8);
  };
  read(kTitle, "title");
  // Catches an absent title as well as an empty one, since text() gives the same result for both.
  if (s[kTitle].empty()) r.fail("title", "is required: it names the screen saver and its settings");
  // The title names the settings' key, which is one line of the settings file.
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  // The cast in `control` matters where char is signed: "é" is stored as 0xE9, which would be -23
  // there and count as below 0x20.
  if (std::any_of(s[kTitle].begin(), s[kTitle].end(), control)) {
    r.fail("title", "must not hold a line break, tab or other control character: it names the settings' key");
  }
  read(kAboutText, "about");
  read(kWebsite, "website");
  read(kF1Link, "f1_link");
  read(kExitLink, "exit_link");
  read(kBannerLink, "banner_link");
  read(kExitBannerLink, "exit_banner_link");
  read(kTextTable, "translations");

  auto& d = plan.directory;
  d.StandaloneAllowed = r.flag("standalone_allowed", true);
  d.IntroItem = r.flag("intro_item", false);
  d.MuteVideo = r.flag("mute_video", false);
  d.AllowCustomPlaylist = r.flag("allow_custom_playlist", false);
  // The false in these three inputs keeps them uncompressed; the exit banner below is stored with
  // true, and its extension goes into the directory.
  if (auto path = r.file("flash_control")) plan.flashControl = StoredInput{*path, false};
  if (auto path = r.file("preview")) plan.preview = StoredInput{*path, false};
  if (auto path = r.file("config_banner")) plan.configBanner = StoredInput{*path, false};
  if (auto path = r.file("exit_banner")) {
    d.ExitBannerExt = extensionOf(r, *path, 5);
    plan.exitBanner = StoredInput{*path, true};
  }
}

void readHiddenTabs(TableReader& r, PackageDirectory& d) {
  // The two arrays run in parallel: the index that choices() finds for a name picks the flag at
  // the same place, so "effects", index 2, sets HideEffectsTab.
  static constexpr std::array<std::string_view, 5> kTabs = {"general", "position", "effects", "sound", "behavior"};
  static constexpr std::array<bool PackageDirectory::*, 5> kFlags = {
      &PackageDirectory::HideGeneralTab, &PackageDirectory::HidePositionTab, &PackageDirectory::HideEffectsTab,
      &PackageDirectory::HideSoundTab, &PackageDirectory::HideBehaviorTab};
  for (int tab : r.choices("hide_tabs", kTabs)) d.*kFlags[tab] = true;
}

}  // namespace

namespace {

PackagePlan planOf(const toml::table& root, const fs::path& manifest) {
  PackagePlan plan;
  TableReader top(root, "", manifest);
  readTopLevel(top, plan);
  readHiddenTabs(top, plan.directory);
  // Static, because the reader keeps a reference to the table it is given.
  static const toml::table kEmpty;
  const toml::table* defaults = top.subtable("defaults");
  TableReader defaultsReader(defaults ? *defaults : kEmpty, "defaults", manifest);
  readDefaults(defaultsReader, plan.directory, plan.strings[kDefaultEffects]);
  if (const toml::table* background = top.subtable("background")) {
    TableReader reader(*background, "background", manifest);
    readBackground(reader, plan);
  }
  if (const toml::table* logo = top.subtable("logo")) {
    TableReader reader(*logo, "logo", manifest);
    readLogo(reader, plan);
  }
  // Counted before the items are read, because readItem checks its mask and sound indices against
  // these numbers.
  int maskCount = static_cast<int>(arrayLength(root, "masks"));
  int soundCount = static_cast<int>(arrayLength(root, "entry_sounds"));
  forEachTable(top, "masks", [&](TableReader& r) { plan.masks.push_back(readMask(r)); });
  forEachTable(top, "entry_sounds",
               [&](TableReader& r) { plan.entrySounds.push_back(readSound<EntrySoundRecord>(r, 7)); });
  forEachTable(top, "melodies", [&](TableReader& r) { plan.melodies.push_back(readSound<MelodyRecord>(r, 5)); });
  forEachTable(top, "items", [&](TableReader& r) { plan.items.push_back(readItem(r, maskCount, soundCount)); });
  // Must stay last: the subtables and arrays above are keys of the root too, and would be refused
  // if this ran before they were asked for.
  top.refuseUnknownKeys();
  return plan;
}

ManifestError parseFailure(const fs::path& manifest, const toml::parse_error& error) {
  // The same "file:line: " form as TableReader's messages, but with no field, as a syntax error
  // belongs to none.
  return ManifestError(manifest.string() + ":" + std::to_string(error.source().begin.line) + ": " +
                       std::string(error.description()));
}

}  // namespace

PackagePlan loadManifest(const fs::path& manifest) {
  std::ifstream file(manifest, std::ios::binary);
  // Saved at once, because the calls that follow may change errno.
  const int openError = errno;
  // On Linux a folder can be opened for reading and fails only at the first read, so it is tested
  // for separately and reported as EISDIR.
  if (!file || fs::is_directory(manifest)) {
    throw ManifestError("cannot open " + manifest.string() + ": " +
                        std::strerror(fs::is_directory(manifest) ? EISDIR : openError));
  }
  std::ostringstream text;
  text << file.rdbuf();
  return readManifestText(text.str(), manifest);
}

PackagePlan readManifestText(std::string_view text, const fs::path& manifest) {
  try {
    // The parsed table is a temporary that lives only until the plan is returned, so the plan must
    // hold copies and no references into it. A ManifestError thrown by planOf passes through
    // unchanged.
    return planOf(toml::parse(text, manifest.string()), manifest);
  } catch (const toml::parse_error& error) {
    throw parseFailure(manifest, error);
  }
}

}  // namespace lumagrove::lumapack
