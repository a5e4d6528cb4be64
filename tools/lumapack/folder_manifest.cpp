// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_manifest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "package/windows1252.h"
#include "package/effect_codes.h"
#include "package/item_kind.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// How a kind of file begins, where every file of that kind begins the same
// way: a file of the folder that does not is skipped (random bytes, or a
// password file, named .jpg never become an item).
struct Signature {
  std::string_view kind;                   // as the skipped list names it
  std::array<std::string_view, 3> starts;  // any one of them; the last ones may be empty
};

struct SignatureOf {
  std::string_view extension;  // lower case, with the dot
  Signature signature;
};

constexpr Signature kJpeg{"JPEG picture", {std::string_view("\xFF\xD8\xFF", 3)}};
constexpr Signature kBmp{"BMP picture", {std::string_view("BM", 2)}};
constexpr Signature kTiff{"TIFF picture", {std::string_view("II*\0", 4), std::string_view("MM\0*", 4)}};
constexpr Signature kSwf{"Flash movie", {std::string_view("FWS", 3), std::string_view("CWS", 3), std::string_view("ZWS", 3)}};

// Pictures, animations and Flash movies; videos and music, whose
// containers vary, are taken by their extension alone.
constexpr std::array kSignatures = {
    SignatureOf{".jpg", kJpeg}, SignatureOf{".jpeg", kJpeg}, SignatureOf{".jpe", kJpeg}, SignatureOf{".jfif", kJpeg},
    SignatureOf{".png", {"PNG picture", {std::string_view("\x89PNG\r\n\x1A\n", 8)}}},
    SignatureOf{".bmp", kBmp}, SignatureOf{".dib", kBmp}, SignatureOf{".tif", kTiff}, SignatureOf{".tiff", kTiff},
    SignatureOf{".ico", {"icon", {std::string_view("\0\0\1\0", 4)}}},
    SignatureOf{".gif", {"GIF animation", {std::string_view("GIF87a", 6), std::string_view("GIF89a", 6)}}},
    SignatureOf{".swf", kSwf}, SignatureOf{".fla", kSwf},
};

std::string lowerExtension(const fs::path& file) {
  std::string name = file.extension().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

const Signature* signatureOf(const std::string& extension) {
  const auto* found = std::find_if(kSignatures.begin(), kSignatures.end(),
                                   [&](const SignatureOf& s) { return s.extension == extension; });
  return found == kSignatures.end() ? nullptr : &found->signature;
}

// True when `file` begins as every file of its kind does.
bool beginsAs(const fs::path& file, const Signature& signature) {
  char head[8] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  const std::string_view read(head, static_cast<std::size_t>(in.gcount()));
  return std::any_of(signature.starts.begin(), signature.starts.end(),
                     [&](std::string_view start) { return !start.empty() && read.starts_with(start); });
}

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

std::string allEffects() {
  std::string list = "[";
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    list += std::to_string(effect) + (effect == kEffectCount ? "]" : effect % 20 == 0 ? ",\n           " : ", ");
  }
  return list;
}

std::string head(const std::string& title) {
  return "# Made by lumapack from a folder: edit it, then build it with\n"
         "#   lumapack build saver.toml -o OUT.scr\n"
         "title = " + tomlString(title) + "\n\n"
         "[defaults]\n"
         "seconds = 5                 # 1..60, the display time of each item\n"
         "stretch = 0                 # 0 fit to the screen, 1 stretch, 2 unchanged centred\n"
         "shuffle_melody = false      # the music in order\n"
         "# Every transition effect; the user narrows them in the configuration panel.\n"
         "effects = " + allEffects() + "\n";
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
    const std::string extension = lowerExtension(name);
    const std::optional<FileKind> kind = FileKindOf(extension);
    if (!kind) {
      manifest.skipped.push_back(name + ": not a picture, animation, video, Flash movie or music file");
      continue;
    }
    if (!isValidUtf8(name)) {
      manifest.skipped.push_back(name + ": its name is not UTF-8");
      continue;
    }
    const Signature* signature = signatureOf(extension);
    if (signature && !beginsAs(request.folder / name, *signature)) {
      manifest.skipped.push_back(name + ": its bytes are no " + std::string(signature->kind));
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
