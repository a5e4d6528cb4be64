// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_manifest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "file_signatures.h"
#include "package/effect_names.h"
#include "package/item_kind.h"
#include "package/windows1252.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// A TOML basic string.
std::string tomlString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct FolderFiles {
  std::vector<std::string> files;    // named relative to the folder, in natural order
  std::vector<std::string> skipped;  // "NAME: why"
};

// Whether `target`, a link's resolved target, lies inside `folder` (canonical).
bool liesInside(const fs::path& target, const fs::path& folder) {
  const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
  return end == folder.end();
}

// Why an entry of the folder is no file for the show, or nothing. A link is
// taken only when asked for and when it stays inside the folder: a file
// made to be shared never carries what a link points to elsewhere (a
// password file, /proc's view of the builder). Each entry has its own error
// code: a dangling link is skipped, never the end of the folder's listing.
std::optional<std::string> whyNotTaken(const fs::directory_entry& entry, const fs::path& folder, bool followLinks) {
  std::error_code error;
  if (entry.is_symlink(error)) {
    if (!followLinks) return "a link (--follow-links takes links that stay inside the folder)";
    const fs::path target = fs::canonical(entry.path(), error);
    if (error) return "a link to nothing";
    if (!liesInside(target, folder)) return "a link out of the folder";
  }
  if (!entry.is_regular_file(error) || error) return std::nullopt;  // folders, devices, FIFOs: passed over
  return "";
}

FolderFiles filesOf(const FolderRequest& request) {
  std::error_code error;
  if (!fs::is_directory(request.folder, error)) throw std::runtime_error(request.folder.string() + " is not a folder");
  const fs::path folder = fs::canonical(request.folder, error);
  FolderFiles found;
  const auto take = [&](const fs::directory_entry& entry) {
    const std::string name = entry.path().lexically_relative(request.folder).string();
    const std::optional<std::string> why = whyNotTaken(entry, folder, request.followLinks);
    if (!why) return;
    if (why->empty()) found.files.push_back(name);
    else found.skipped.push_back(name + ": " + *why);
  };
  if (request.recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(request.folder, error)) take(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(request.folder, error)) take(entry);
  }
  if (error) throw std::runtime_error(request.folder.string() + " cannot be read: " + error.message());
  std::sort(found.files.begin(), found.files.end(), NaturalLess);
  return found;
}

// The defaults of a photo show. Each picture stays 8 s after its change,
// which takes about 2 s on a screen 1920 pixels wide at speed 9 (the step
// count 1920 div 9, rounded down to 212, makes 212 frames of at least 9 ms
// for a zoom or fading unfold); a slow change and a soft one: the crossfade,
// the fading unfolds and the zooms. The configuration panel offers all 120.
constexpr int kPhotoSeconds = 8;
constexpr int kPhotoEffectSpeed = 9;
constexpr int kPhotoEffects[] = {115, 117, 118, 119, 120, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114};

std::string photoEffects() {
  std::string list = "[\n";
  for (int effect : kPhotoEffects) list += "  " + tomlString(EffectNameOf(effect)) + ",\n";
  return list + "]";
}

// "key = value", its comment lined up with the others'.
std::string setting(const std::string& key, const std::string& value, std::string_view comment) {
  std::string line = key + " = " + value;
  line.resize(std::max<std::size_t>(line.size() + 1, 29), ' ');
  return line + "# " + std::string(comment) + "\n";
}

std::string head(const std::string& title) {
  return "# Made by lumapack from a folder: edit it, then build it with\n"
         "#   lumapack build saver.toml -o OUT.scr\n"
         "title = " + tomlString(title) + "\n\n"
         "[defaults]\n" +
         setting("seconds", std::to_string(kPhotoSeconds), "1..60, how long each picture stays after its transition") +
         setting("stretch", "\"fit\"", "fit, stretch, unchanged, unchanged random, fit if larger, fit if larger random") +
         setting("effect_speed", std::to_string(kPhotoEffectSpeed), "1 (slow, smooth) .. 10 (fast): 9 takes about 2 s") +
         setting("shuffle_melody", "false", "the music in order") +
         "# The transitions that suit photos: gentle fades and zooms. Effects are\n"
         "# named, numbered 1..120 or chosen by family (\"slides\", \"zooms\", \"all\"...):\n"
         "# `lumapack effects` lists them. The configuration panel offers all 120.\n"
         "effects = " + photoEffects() + "\n";
}

}  // namespace

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The run of digits at `at` without its leading zeros; `at` moves past it.
std::string_view numberAt(const std::string& text, std::size_t& at) {
  while (at + 1 < text.size() && text[at] == '0' && isDigit(text[at + 1])) ++at;
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return std::string_view(text).substr(start, at - start);
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::string_view numberA = numberAt(a, i), numberB = numberAt(b, j);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // same but for case or leading zeros: a fixed order all the same
}

FolderManifest ManifestOfFolder(const FolderRequest& request) {
  FolderManifest manifest;
  std::string items, melodies;
  FolderFiles found = filesOf(request);
  manifest.skipped = std::move(found.skipped);
  for (const std::string& name : found.files) {
    const std::string extension = fs::path(name).extension().string();
    const std::optional<FileKind> kind = FileKindOf(extension);
    if (!kind) {
      manifest.skipped.push_back(name + ": not a picture, animation, video, Flash movie or music file");
      continue;
    }
    if (!isValidUtf8(name)) {
      manifest.skipped.push_back(name + ": its name is not UTF-8");
      continue;
    }
    // Random bytes, or a password file, named .jpg never become an item.
    if (const auto notBegun = KindNotBegunAs(extension, FileStart(request.folder / name))) {
      manifest.skipped.push_back(name + ": its bytes are no " + std::string(*notBegun));
      continue;
    }
    const bool melody = *kind == FileKind::Music;
    (melody ? melodies : items) += std::string(melody ? "\n[[melodies]]\n" : "\n[[items]]\n") + "file = " + tomlString(name) + "\n";
    ++(melody ? manifest.melodies : manifest.items);
  }
  std::sort(manifest.skipped.begin(), manifest.skipped.end(), NaturalLess);
  if (manifest.items == 0) {
    std::string message = request.folder.string() + " holds no picture, animation, video or Flash movie";
    for (const std::string& skipped : manifest.skipped) message += "\n  skipped " + skipped;
    throw std::runtime_error(message);
  }
  std::string title = request.title;
  if (title.empty()) {
    fs::path folder = fs::absolute(request.folder).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    title = folder.filename().string();
  }
  if (title.empty() || !isValidUtf8(title)) throw std::runtime_error("the folder's name cannot be a title: give --title");
  manifest.text = head(title) + items + melodies;
  return manifest;
}

}  // namespace lumagrove::lumapack
