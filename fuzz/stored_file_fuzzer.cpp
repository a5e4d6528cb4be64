// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a compressed stored file: the first four give the unpacked
// size the directory would record (up to 1 MiB), the rest are the stored
// zlib stream. The extraction must agree with zlib inflating the same bytes
// in one go: where zlib succeeds, the same bytes (cut at the recorded size; a
// stream that stops early gives what it produced). libdeflate takes a few
// streams whole that zlib refuses (codes the format leaves unused that the
// data never reaches); such an extraction must hold exactly what the stream's
// own checksum vouches for.
#include <libdeflate.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input_file.h"
#include "package/stored_file.h"

namespace {

struct Expected {
  bool ok;
  std::vector<uint8_t> bytes;
};

Expected inflateAtOnce(const uint8_t* data, std::size_t size, std::size_t unpacked) {
  if (unpacked == 0) return {true, {}};
  std::vector<uint8_t> out(unpacked);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) std::abort();
  z.next_in = const_cast<uint8_t*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  out.resize(unpacked - z.avail_out);
  inflateEnd(&z);
  return {status == Z_STREAM_END || status == Z_BUF_ERROR || status == Z_OK, out};
}

// True when `bytes` are what the zlib stream in `data` ends with a checksum of.
bool checksumVouchesFor(const uint8_t* data, std::size_t size, const std::vector<uint8_t>& bytes) {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<uint8_t> out(bytes.size());
  std::size_t consumed = 0, produced = 0;
  const auto result =
      libdeflate_zlib_decompress_ex(decompressor, data, size, out.data(), out.size(), &consumed, &produced);
  libdeflate_free_decompressor(decompressor);
  if (result != LIBDEFLATE_SUCCESS || produced != bytes.size() || consumed < 6) return false;
  const uint8_t* trailer = data + consumed - 4;
  const uLong recorded = uLong{trailer[0]} << 24 | uLong{trailer[1]} << 16 | uLong{trailer[2]} << 8 | trailer[3];
  return adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())) == recorded;
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::size_t unpacked = (data[0] | data[1] << 8 | data[2] << 16 | std::size_t{data[3]} << 24) % (1 << 20);
  const std::string source = lumagrove::fuzz::WriteInputFile(data, size, ".bin");
  const std::string target = source + ".out";
  std::remove(target.c_str());
  const bool ok = lumagrove::extractStoredFile(source, target, true, static_cast<int64_t>(unpacked),
                                               static_cast<int64_t>(size - 4), 4);
  const Expected expected = inflateAtOnce(data + 4, size - 4, unpacked);
  if (expected.ok && (!ok || readAll(target) != expected.bytes)) std::abort();
  if (!expected.ok && ok && !checksumVouchesFor(data + 4, size - 4, readAll(target))) std::abort();
  return 0;
}
