// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_signatures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>

namespace lumagrove::lumapack {
namespace {

// Judges a file by its opening bytes in two independent ways. FileStart reads the bytes;
// KindNotBegunAs then checks them against what the file's extension promises, while
// InPlayableContainer ignores the extension and tries each container predicate until one holds.
// They use separate tables because pictures and Flash movies have a few fixed prefixes, whereas
// sound and video may need bytes further in. Neither check opens the file itself.
bool at(std::string_view start, std::size_t offset, std::string_view bytes) {
  // Short input fails the size test instead of making substr throw: "WAVE" at offset 8 needs 12
  // bytes.
  return start.size() >= offset + bytes.size() && start.substr(offset, bytes.size()) == bytes;
}

bool riffOf(std::string_view start, std::string_view form) { return at(start, 0, "RIFF") && at(start, 8, form); }

// An MPEG audio or ADTS frame: eleven (AAC: twelve) set bits of sync.
bool audioFrame(std::string_view start) {
  // The mask keeps the top three bits, which with the first byte make eleven. 0xFB passes; the
  // 0xD8 that follows 0xFF in a JPEG gives 0xC0 and fails. The casts matter where char is signed.
  return start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
         (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0;
}

// An MPEG transport stream: a sync byte every 188 bytes (192 for M2TS, after
// its four-byte time code).
bool transportStream(std::string_view start) {
  // The furthest byte looked at is at offset 196, so kSignatureBytes must not fall below 197.
  return (at(start, 0, "\x47") && at(start, 188, "\x47")) || (at(start, 4, "\x47") && at(start, 196, "\x47"));
}

// An ISO media file (MP4, M4A, MOV, 3GP): its first box.
bool isoMedia(std::string_view start) {
  // The box type sits at offset 4, after the four-byte box size.
  constexpr std::array<std::string_view, 6> kFirstBoxes = {"ftyp", "moov", "mdat", "free", "wide", "skip"};
  return std::any_of(kFirstBoxes.begin(), kFirstBoxes.end(), [&](std::string_view box) { return at(start, 4, box); });
}

struct Container {
  const char* name;
  std::function<bool(std::string_view)> begins;
};

// Order does not affect the answer, as any match is enough.
const std::array<Container, 15> kContainers = {{
    {"ASF", [](std::string_view s) { return at(s, 0, std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8)); }},
    {"AVI", [](std::string_view s) { return riffOf(s, "AVI "); }},
    {"WAV", [](std::string_view s) { return riffOf(s, "WAVE"); }},
    {"RIFF MIDI", [](std::string_view s) { return riffOf(s, "RMID"); }},
    {"AIFF", [](std::string_view s) { return at(s, 0, "FORM") && (at(s, 8, "AIFF") || at(s, 8, "AIFC")); }},
    {"Matroska", [](std::string_view s) { return at(s, 0, "\x1A\x45\xDF\xA3"); }},
    {"MP4", isoMedia},
    {"MPEG-PS", [](std::string_view s) { return at(s, 0, std::string_view("\0\0\1\xBA", 4)); }},
    {"MPEG video", [](std::string_view s) { return at(s, 0, std::string_view("\0\0\1\xB3", 4)); }},
    {"MPEG-TS", transportStream},
    {"Ogg", [](std::string_view s) { return at(s, 0, "OggS"); }},
    {"FLAC", [](std::string_view s) { return at(s, 0, "fLaC"); }},
    {"MP3 or AAC", [](std::string_view s) { return at(s, 0, "ID3") || audioFrame(s); }},
    {"FLV", [](std::string_view s) { return at(s, 0, "FLV"); }},
    {"MIDI", [](std::string_view s) { return at(s, 0, "MThd"); }},
}};

// How a kind of file begins, where every file of that kind begins the same way.
struct Signature {
  std::string_view kind;                   // as the skipped list names it
  // Slots not filled in are empty views, which every string starts with, so a search must pass
  // over them.
  std::array<std::string_view, 3> starts;  // any one of them; the last ones may be empty
};

struct SignatureOf {
  std::string_view extension;  // lower case, with the dot
  Signature signature;
};

constexpr Signature kJpeg{"JPEG picture", {std::string_view("\xFF\xD8\xFF", 3)}};
constexpr Signature kBmp{"BMP picture", {std::string_view("BM", 2)}};
// TIFF has two byte orders, each with its own start. The explicit length of 4 keeps the zero byte
// in the signature.
constexpr Signature kTiff{"TIFF picture", {std::string_view("II*\0", 4), std::string_view("MM\0*", 4)}};
constexpr Signature kSwf{"Flash movie", {std::string_view("FWS", 3), std::string_view("CWS", 3), std::string_view("ZWS", 3)}};

// Pictures, animations and Flash movies.
constexpr std::array kSignatures = {
    SignatureOf{".jpg", kJpeg}, SignatureOf{".jpeg", kJpeg}, SignatureOf{".jpe", kJpeg}, SignatureOf{".jfif", kJpeg},
    SignatureOf{".png", {"PNG picture", {std::string_view("\x89PNG\r\n\x1A\n", 8)}}},
    SignatureOf{".bmp", kBmp}, SignatureOf{".dib", kBmp}, SignatureOf{".tif", kTiff}, SignatureOf{".tiff", kTiff},
    SignatureOf{".ico", {"icon", {std::string_view("\0\0\1\0", 4)}}},
    SignatureOf{".gif", {"GIF animation", {std::string_view("GIF87a", 6), std::string_view("GIF89a", 6)}}},
    SignatureOf{".swf", kSwf}, SignatureOf{".fla", kSwf},
};

}  // namespace

std::string FileStart(const std::filesystem::path& file) {
  // Binary mode keeps line-ending translation away from the bytes; the PNG signature, for one,
  // contains a CR LF pair.
  std::ifstream in(file, std::ios::binary);
  std::string start(kSignatureBytes, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // Trims the buffer to what was really read: a 50-byte file gives 50 bytes, and one that cannot
  // be opened gives an empty string.
  start.resize(static_cast<std::size_t>(in.gcount()));
  return start;
}

std::optional<std::string_view> KindNotBegunAs(std::string_view extension, std::string_view start) {
  std::string lower(extension);
  // The table is in lower case, so ".JPG" must become ".jpg" to be found. The cast is needed
  // because tolower is undefined for negative values other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto* found = std::find_if(kSignatures.begin(), kSignatures.end(),
                                   [&](const SignatureOf& s) { return s.extension == lower; });
  // An extension without a signature gives the same empty result as a matching file, so nullopt
  // means no mismatch was found, not that the kind was confirmed.
  if (found == kSignatures.end()) return std::nullopt;
  const Signature& signature = found->signature;
  const bool begins = std::any_of(signature.starts.begin(), signature.starts.end(),
                                  [&](std::string_view bytes) { return !bytes.empty() && start.starts_with(bytes); });
  if (begins) return std::nullopt;
  // An empty start also ends here, since no signature can match it. The returned view points to a
  // string literal and stays valid after both arguments are gone.
  return signature.kind;
}

bool InPlayableContainer(std::string_view start) {
  return std::any_of(kContainers.begin(), kContainers.end(), [&](const Container& c) { return c.begins(start); });
}

}  // namespace lumagrove::lumapack
