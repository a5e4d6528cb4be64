// SPDX-License-Identifier: GPL-3.0-or-later
#include "describe.h"

#include <array>

#include "package/effect_names.h"
#include "package/package_layout.h"
#include "package/windows1252.h"

namespace lumagrove::lumapack {
namespace {

// The names of the 18 strings, in block order.
constexpr std::array<const char*, kStringCount> kStringNames = {
    "title",       "about",      "website",     "reserved4",      "reserved5",     "reserved6",
    "reserved7",   "reserved8",  "reserved9",   "reserved10",     "f1_link",       "exit_link",
    "banner_link", "exit_banner_link", "reserved15", "reserved16", "default_effects", "translations"};

// What the show makes of a selection's code: an effect, none (0), or one at
// random (a code past the last effect).
std::string effectNameOf(int code) {
  // Zero has to be taken out first, or it could fall through to the random case with the other
  // codes that are not effect numbers.
  if (code == 0) return "no effect";
  return IsEffectNumber(code) ? std::string(EffectNameOf(code)) : "an effect at random";
}

// The string is a row of codes, one effect a byte, not text. Reading each as unsigned char keeps a
// byte such as 0xC8 at 200, where a signed char would give -56. An empty string gives an empty
// list.
Report effectList(const std::string& codes) {
  ReportList list;
  for (unsigned char code : codes) list.push_back({NamedNumber{code, effectNameOf(code)}});
  return {list};
}

Report text(const std::string& bytes) { return {windows1252ToUtf8(bytes)}; }

// One body serves the directory and every kind of record: the field table supplies names and
// member pointers, and the report keeps the table's order.
template <class Record>
Report describeRecord(const Record& record, std::span<const Field<Record>> fields) {
  ReportFields out;
  for (const auto& field : fields) {
    Report value;
    // get_if yields a pointer to the stored member pointer, hence two stars: the first reaches the
    // member pointer, the second applies it to the record.
    if (const auto* number = std::get_if<int32_t Record::*>(&field.member)) {
      value = {int64_t{record.**number}};
    } else if (const auto* flag = std::get_if<bool Record::*>(&field.member)) {
      value = {record.**flag};
    } else if (const auto* byte = std::get_if<uint8_t Record::*>(&field.member)) {
      value = {int64_t{record.**byte}};
    } else {
      // What is left must be a string member; std::get throws for any other type, so a new field
      // type needs its own branch above.
      const auto& bytes = record.*std::get<std::string Record::*>(field.member);
      value = field.name == "ItemEffects" ? effectList(bytes) : text(bytes);
    }
    out.push_back({std::string(field.name), std::move(value)});
  }
  return {out};
}

template <class Record>
Report describeRecords(const std::vector<Record>& records, std::span<const Field<Record>> fields) {
  ReportList list;
  for (const auto& record : records) list.push_back(describeRecord(record, fields));
  return {list};
}

// Texts as the engine shows them: from the UTF-8 texts where the package has them.
Report describeStrings(const Package& package) {
  ReportFields out;
  for (int i = 0; i < kStringCount; ++i) {
    const PackageText& string = package.strings[i];
    // Effect codes are taken from the raw bytes, because decoding them as text could change their
    // values. The index i ties each string to its name, so kStringNames must stay in block order.
    out.push_back({kStringNames[i], i == kDefaultEffects ? effectList(string.bytes()) : Report{string.text()}});
  }
  return {out};
}

Report describeItems(const std::vector<ItemRecord>& items) {
  ReportList list;
  for (const auto& item : items) {
    Report record = describeRecord(item, itemFields());
    // describeRecord has already decoded the caption from its Windows-1252 bytes; this replaces
    // that value in place with the item's own caption text, leaving the field's position
    // unchanged. It depends on the field table using this exact name.
    for (auto& [name, value] : std::get<ReportFields>(record.value)) {
      if (name == "CaptionText") value = Report{item.captionText()};
    }
    list.push_back(std::move(record));
  }
  return {list};
}

}  // namespace

Report describePackage(const std::string& file, const Package& package) {
  ReportFields out;
  out.push_back({"file", Report{file}});
  out.push_back({"file_size", Report{int64_t{package.directory.FileSize}}});
  out.push_back({"package_start", Report{int64_t{package.packageStart()}}});
  out.push_back({"directory", describeRecord(package.directory, directoryFields())});
  out.push_back({"strings", describeStrings(package)});
  // This key appears only when there is damage to report, so a reader of the report must treat it
  // as optional.
  if (!package.utf8TextsDamage.empty()) {
    out.push_back({"utf8_texts", Report{"damaged (" + package.utf8TextsDamage + "): the Windows-1252 texts are shown"}});
  }
  out.push_back({"items", describeItems(package.items)});
  out.push_back({"masks", describeRecords(package.masks, maskFields())});
  out.push_back({"entry_sounds", describeRecords(package.entrySounds, entrySoundFields())});
  out.push_back({"melodies", describeRecords(package.melodies, melodyFields())});
  return {out};
}

}  // namespace lumagrove::lumapack
