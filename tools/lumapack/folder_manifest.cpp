#include "folder_manifest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "transitions/catalogue.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

enum class Role { Item, Melody };

struct Extension {
  std::string_view name;  // lower case, with the dot
  Role role;
};

// What a show plays, by extension: pictures, animations, videos and Flash
// movies are items; music files are melodies.
constexpr std::array kExtensions = {
    Extension{".jpg", Role::Item},    Extension{".jpeg", Role::Item},   Extension{".jpe", Role::Item},
    Extension{".jfif", Role::Item},   Extension{".png", Role::Item},    Extension{".bmp", Role::Item},
    Extension{".dib", Role::Item},    Extension{".tif", Role::Item},    Extension{".tiff", Role::Item},
    Extension{".ico", Role::Item},    Extension{".gif", Role::Item},    Extension{".swf", Role::Item},
    Extension{".asf", Role::Item},    Extension{".wmv", Role::Item},    Extension{".avi", Role::Item},
    Extension{".mpeg", Role::Item},   Extension{".mpg", Role::Item},    Extension{".mp4", Role::Item},
    Extension{".m4v", Role::Item},    Extension{".mov", Role::Item},    Extension{".mkv", Role::Item},
    Extension{".webm", Role::Item},   Extension{".ogv", Role::Item},    Extension{".mp3", Role::Melody},
    Extension{".ogg", Role::Melody},  Extension{".oga", Role::Melody},  Extension{".opus", Role::Melody},
    Extension{".flac", Role::Melody}, Extension{".wav", Role::Melody},  Extension{".wma", Role::Melody},
    Extension{".mid", Role::Melody},  Extension{".midi", Role::Melody}, Extension{".rmi", Role::Melody},
    Extension{".kar", Role::Melody},
};

const Extension* extensionOf(const fs::path& file) {
  std::string name = file.extension().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto* found = std::find_if(kExtensions.begin(), kExtensions.end(),
                                   [&](const Extension& e) { return e.name == name; });
  return found == kExtensions.end() ? nullptr : found;
}

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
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

std::vector<fs::path> filesOf(const FolderRequest& request) {
  std::error_code error;
  if (!fs::is_directory(request.folder, error)) throw std::runtime_error(request.folder.string() + " is not a folder");
  std::vector<fs::path> files;
  const auto take = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  };
  if (request.recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(request.folder, error)) take(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(request.folder, error)) take(entry);
  }
  if (error) throw std::runtime_error(request.folder.string() + " cannot be read: " + error.message());
  std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
    return NaturalLess(fs::relative(a, request.folder).string(), fs::relative(b, request.folder).string());
  });
  return files;
}

std::string allEffects() {
  std::string list = "[";
  for (std::size_t effect = 1; effect <= Catalogue().size(); ++effect) {
    list += std::to_string(effect) + (effect == Catalogue().size() ? "]" : effect % 20 == 0 ? ",\n           " : ", ");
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

bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      const std::size_t startA = a.find_first_not_of('0', i), startB = b.find_first_not_of('0', j);
      std::size_t endA = i, endB = j;
      while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA]))) ++endA;
      while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB]))) ++endB;
      const std::string_view digitsA(a.data() + std::min(startA, endA), endA - std::min(startA, endA));
      const std::string_view digitsB(b.data() + std::min(startB, endB), endB - std::min(startB, endB));
      if (digitsA.size() != digitsB.size()) return digitsA.size() < digitsB.size();
      if (digitsA != digitsB) return digitsA < digitsB;
      i = endA;
      j = endB;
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
  for (const fs::path& file : filesOf(request)) {
    const std::string shown = fs::relative(file, request.folder).string();
    const Extension* extension = extensionOf(file);
    if (!extension) {
      manifest.skipped.push_back(shown + ": not a picture, animation, video, Flash movie or music file");
      continue;
    }
    const std::string& name = shown;
    if (!isUtf8(name)) {
      manifest.skipped.push_back(shown + ": its name is not UTF-8");
      continue;
    }
    std::string& list = extension->role == Role::Item ? items : melodies;
    list += std::string(extension->role == Role::Item ? "\n[[items]]\n" : "\n[[melodies]]\n") + "file = " +
            tomlString(name) + "\n";
    ++(extension->role == Role::Item ? manifest.items : manifest.melodies);
  }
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
  if (title.empty() || !isUtf8(title)) throw std::runtime_error("the folder's name cannot be a title: give --title");
  manifest.text = head(title) + items + melodies;
  return manifest;
}

}  // namespace lumagrove::lumapack
