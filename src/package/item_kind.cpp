// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/item_kind.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lumagrove {
namespace {

// Classifies a file by looking its extension up in one table. FileKindOf lowers the case of the
// text and scans the rows, and itemKindOf narrows that answer to the kinds an item can have. The
// two differ on a miss: FileKindOf returns nothing, so its caller can tell an unknown extension,
// while itemKindOf settles on Picture. New rows must be in lower case with the dot, since only the
// searched text is converted.
constexpr std::array kKnownExtensions = {
    // Pictures: the readers of the picture loader.
    KnownExtension{".jpg", FileKind::Picture}, KnownExtension{".jpeg", FileKind::Picture},
    KnownExtension{".jpe", FileKind::Picture}, KnownExtension{".jfif", FileKind::Picture},
    KnownExtension{".png", FileKind::Picture}, KnownExtension{".bmp", FileKind::Picture},
    KnownExtension{".dib", FileKind::Picture}, KnownExtension{".tif", FileKind::Picture},
    KnownExtension{".tiff", FileKind::Picture}, KnownExtension{".ico", FileKind::Picture},
    // What phones and the web write: WebP (its first frame when animated),
    // HEIF (HEIC from HEVC) and AVIF (AV1).
    KnownExtension{".webp", FileKind::Picture}, KnownExtension{".heic", FileKind::Picture},
    KnownExtension{".heif", FileKind::Picture}, KnownExtension{".avif", FileKind::Picture},
    KnownExtension{".gif", FileKind::Gif},
    KnownExtension{".swf", FileKind::Flash}, KnownExtension{".fla", FileKind::Flash},
    // Videos: the classic formats, the ones people keep clips in today, and
    // camcorders', DVDs' and phones' (MPEG-TS, MPEG-PS and MP4 containers).
    KnownExtension{".asf", FileKind::Video}, KnownExtension{".wmv", FileKind::Video},
    KnownExtension{".avi", FileKind::Video}, KnownExtension{".mpeg", FileKind::Video},
    KnownExtension{".mpg", FileKind::Video}, KnownExtension{".mp4", FileKind::Video},
    KnownExtension{".m4v", FileKind::Video}, KnownExtension{".mov", FileKind::Video},
    KnownExtension{".mkv", FileKind::Video}, KnownExtension{".webm", FileKind::Video},
    KnownExtension{".ogv", FileKind::Video}, KnownExtension{".mts", FileKind::Video},
    KnownExtension{".m2ts", FileKind::Video}, KnownExtension{".ts", FileKind::Video},
    KnownExtension{".vob", FileKind::Video}, KnownExtension{".3gp", FileKind::Video},
    KnownExtension{".flv", FileKind::Video}, KnownExtension{".m2v", FileKind::Video},
    // Music.
    KnownExtension{".mp3", FileKind::Music}, KnownExtension{".ogg", FileKind::Music},
    KnownExtension{".oga", FileKind::Music}, KnownExtension{".opus", FileKind::Music},
    KnownExtension{".flac", FileKind::Music}, KnownExtension{".wav", FileKind::Music},
    KnownExtension{".wma", FileKind::Music}, KnownExtension{".m4a", FileKind::Music},
    KnownExtension{".aac", FileKind::Music}, KnownExtension{".aif", FileKind::Music},
    KnownExtension{".aiff", FileKind::Music},
    KnownExtension{".mid", FileKind::Music}, KnownExtension{".midi", FileKind::Music},
    KnownExtension{".rmi", FileKind::Music}, KnownExtension{".kar", FileKind::Music},
};

}  // namespace

std::span<const KnownExtension> KnownExtensions() { return kKnownExtensions; }

std::optional<FileKind> FileKindOf(std::string_view extension) {
  std::string lower(extension);
  // The unsigned cast keeps bytes above 0x7F from reaching tolower as negative values, for which
  // it is undefined.
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The comparison covers the whole name, dot included: ".JPG" is found as ".jpg", while "jpg" and
  // an empty text are not. The first match wins, so a second row for the same extension would have
  // no effect.
  const auto* found = std::find_if(kKnownExtensions.begin(), kKnownExtensions.end(),
                                   [&](const KnownExtension& known) { return known.name == lower; });
  if (found == kKnownExtensions.end()) return std::nullopt;
  return found->kind;
}

ItemKind itemKindOf(const std::string& extension) {
  // An unknown extension becomes Picture before the switch: ".xyz" gives no kind, then Picture,
  // while ".WebM" gives Video.
  switch (FileKindOf(extension).value_or(FileKind::Picture)) {
    case FileKind::Gif: return ItemKind::Gif;
    case FileKind::Flash: return ItemKind::Flash;
    case FileKind::Video: return ItemKind::Video;
    // Music has no item kind of its own, so ".mp3" ends as Picture here, although FileKindOf
    // reports Music.
    case FileKind::Picture:
    case FileKind::Music: return ItemKind::Picture;
  }
  // Reached only by a value outside the enumerators; without it the function could end with no
  // return value.
  return ItemKind::Picture;
}

}  // namespace lumagrove
