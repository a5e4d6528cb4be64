// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/swf_header.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace lumagrove {
namespace {

constexpr std::size_t kShortestMovie = 25;       // header, and the largest frame rectangle
constexpr std::size_t kFileBytesRead = 1 << 18;  // of the file, for the header and the first tags
constexpr std::size_t kBodyBytesUsed = 1 << 16;  // of the inflated movie

uint32_t littleEndian32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// Up to `want` bytes of a zlib stream; fewer when it ends or breaks off.
std::vector<uint8_t> inflateZlib(const uint8_t* in, std::size_t size, std::size_t want) {
  std::vector<uint8_t> out(want);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw SwfError("zlib cannot be started");
  stream.next_in = const_cast<uint8_t*>(in);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(want);
  const int result = inflate(&stream, Z_SYNC_FLUSH);
  out.resize(want - stream.avail_out);
  inflateEnd(&stream);
  if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) throw SwfError("the compressed movie is damaged");
  return out;
}

// A ZWS body: compressed length (4 bytes), the LZMA properties (5 bytes),
// then raw LZMA data. liblzma reads it as the classic .lzma form once the
// properties are followed by the uncompressed size the header gives.
std::vector<uint8_t> inflateLzma(const uint8_t* file, std::size_t size, std::size_t want) {
  if (size < 17) throw SwfError("the compressed movie is cut short");
  const uint64_t unpacked = littleEndian32(file + 4) >= 8 ? littleEndian32(file + 4) - 8 : 0;
  std::vector<uint8_t> in(file + 12, file + 17);
  for (int i = 0; i < 8; ++i) in.push_back(static_cast<uint8_t>(unpacked >> (8 * i)));
  in.insert(in.end(), file + 17, file + size);

  std::vector<uint8_t> out(want);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, 64u << 20) != LZMA_OK) throw SwfError("liblzma cannot be started");
  stream.next_in = in.data();
  stream.avail_in = in.size();
  stream.next_out = out.data();
  stream.avail_out = want;
  lzma_ret result = LZMA_OK;
  while (result == LZMA_OK && stream.avail_out > 0) result = lzma_code(&stream, LZMA_FINISH);
  out.resize(want - stream.avail_out);
  lzma_end(&stream);
  if (result != LZMA_OK && result != LZMA_STREAM_END && result != LZMA_BUF_ERROR && out.empty()) {
    throw SwfError("the compressed movie is damaged");
  }
  return out;
}

// An n-bit number at `bitOffset`, most significant bit first.
uint32_t bitsAt(const std::vector<uint8_t>& body, std::size_t bitOffset, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i, ++bitOffset) {
    value = value << 1 | ((body[bitOffset / 8] >> (7 - bitOffset % 8)) & 1);
  }
  return value;
}

// The tags before the first frame ends: the file attributes (whether the
// movie is ActionScript 3) and the background colour.
void readFirstTags(const std::vector<uint8_t>& body, std::size_t at, SwfHeader& header) {
  constexpr int kEnd = 0, kShowFrame = 1, kSetBackgroundColor = 9, kFileAttributes = 69;
  while (at + 2 <= body.size()) {
    const int code = (body[at] | body[at + 1] << 8) >> 6;
    std::size_t length = body[at] & 0x3F;
    at += 2;
    if (length == 0x3F) {
      if (at + 4 > body.size()) return;
      length = littleEndian32(&body[at]);
      at += 4;
    }
    if (code == kEnd || code == kShowFrame || length > body.size() - at) return;
    if (code == kFileAttributes && length >= 1) header.actionScript3 = (body[at] & 0x08) != 0;
    if (code == kSetBackgroundColor && length >= 3) header.background = body[at] << 16 | body[at + 1] << 8 | body[at + 2];
    at += length;
  }
}

}  // namespace

SwfHeader ParseSwfHeader(const uint8_t* data, std::size_t size) {
  if (size < kShortestMovie) throw SwfError("too short for a Flash movie");
  const std::string signature(data, data + 3);
  std::vector<uint8_t> body;
  if (signature == "FWS") {
    body.assign(data + 8, data + std::min(size, 8 + kBodyBytesUsed));
  } else if (signature == "CWS") {
    body = inflateZlib(data + 8, size - 8, kBodyBytesUsed);
  } else if (signature == "ZWS") {
    body = inflateLzma(data, size, kBodyBytesUsed);
  } else {
    throw SwfError("not a Flash movie");
  }
  if (body.empty()) throw SwfError("the movie is cut short");
  const int n = body[0] >> 3;
  const std::size_t rectBytes = (5 + 4 * static_cast<std::size_t>(n) + 7) / 8;
  if (body.size() < rectBytes) throw SwfError("the movie is cut short");

  SwfHeader header;
  header.version = data[3];
  // Xmax and Ymax in twips, a twentieth of a pixel.
  header.frameSize = {static_cast<int>(bitsAt(body, 5 + n, n) / 20), static_cast<int>(bitsAt(body, 5 + 3 * n, n) / 20)};
  if (body.size() >= rectBytes + 4) {
    header.frameRate = body[rectBytes + 1] + body[rectBytes] / 256.0;
    header.frameCount = body[rectBytes + 2] | body[rectBytes + 3] << 8;
    readFirstTags(body, rectBytes + 4, header);
  }
  return header;
}

SwfHeader ReadSwfHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SwfError(path + ": cannot be opened");
  std::vector<uint8_t> head(kFileBytesRead);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  try {
    return ParseSwfHeader(head.data(), head.size());
  } catch (const SwfError& error) {
    throw SwfError(path + ": " + error.what());
  }
}

SwfFrameSize ReadSwfFrameSize(const std::string& path) { return ReadSwfHeader(path).frameSize; }

}  // namespace lumagrove
