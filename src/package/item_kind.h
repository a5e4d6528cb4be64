// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is to a show follows from its file name's extension alone:
// one table of the extensions a show plays, read by the item kinds, the
// builder's folder builds and its warnings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumagrove {

enum class FileKind { Picture, Gif, Flash, Video, Music };

struct KnownExtension {
  std::string_view name;  // lower case, with the dot
  FileKind kind;
};

// Every extension a show plays.
std::span<const KnownExtension> KnownExtensions();
// The kind of `extension` (any case, with the dot); none for one the table lacks.
std::optional<FileKind> FileKindOf(std::string_view extension);

enum class ItemKind { Picture, Gif, Flash, Video };
// An item's kind: GIF, Flash and video extensions by the table; any other
// extension is taken for a picture (which the show skips when no reader
// takes it).
ItemKind itemKindOf(const std::string& extension);

}  // namespace lumagrove
