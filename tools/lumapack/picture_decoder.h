// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a build decoded by the show's own readers. lumapack links
// none of them: one run of `lumapack-render --decode-pictures` decodes every
// picture of a build and says which ones its readers refuse, and why.
//
// The exchange, in bytes that any file name fits in: lumapack writes, for
// each picture, its extension (the reader it goes to) and its path, each
// ended by a zero byte, then closes the pipe; lumapack-render reads them
// all, then writes for each picture as it is done its index in decimal and
// the reader's reason (empty when it read the picture), each ended by a zero
// byte.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumagrove::lumapack {

struct PictureFile {
  std::filesystem::path path;
  std::string extension;  // the one the show will read it by, with the dot
};

// lumapack-render cannot be started at all (a machine without it or its libraries).
class DecoderUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For each of `pictures`, why the show's readers refuse it; empty when they
// read it. Throws DecoderUnavailable when lumapack-render cannot be started,
// std::runtime_error when it ends before it has answered for every picture
// (the message names those it was decoding).
std::vector<std::string> DecodeInRenderProgram(const std::vector<PictureFile>& pictures);

// lumapack-render's option that answers the request on its standard input.
inline constexpr std::string_view kDecodePicturesOption = "--decode-pictures";

std::string EncodeDecodeRequest(const std::vector<PictureFile>& pictures);
// Throws std::runtime_error for bytes that are no request.
std::vector<PictureFile> ParseDecodeRequest(std::string_view request);
std::string EncodeDecodeReply(std::size_t index, std::string_view reason);
// The reason for each of `count` pictures, none for one not answered for;
// throws std::runtime_error when `replies` are malformed or answer for an
// index past `count`.
std::vector<std::optional<std::string>> ParseDecodeReplies(std::string_view replies, std::size_t count);

}  // namespace lumagrove::lumapack
