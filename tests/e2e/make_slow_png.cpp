// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a PNG that takes long to decode at a size a show accepts: WIDTH x
// HEIGHT RGB, interlaced (seven passes), every row Paeth-filtered, a
// pattern that compresses well, so that the file stays small.
// usage: make_slow_png OUT.png WIDTH HEIGHT
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void chunk(std::ofstream& file, const char* kind, const std::string& data) {
  std::string out;
  put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(kind, 4) + data;
  out += body;
  put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
}

// The rows of the seven interlace passes, each with its filter byte,
// deflated as they are made.
std::string packedRows(uint32_t width, uint32_t height) {
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  constexpr std::array<Pass, 7> kPasses = {
      {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
  std::string line(3 * std::size_t{width}, '\0');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>((i * 37 + i / 7) & 0xFF);
  z_stream z{};
  deflateInit(&z, 1);
  std::string packed;
  std::vector<Bytef> buffer(1 << 16);
  const auto feed = [&](const std::string& bytes, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      packed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  for (const Pass& p : kPasses) {
    const uint32_t passWidth = (width - p.x0 + p.dx - 1) / p.dx, passHeight = (height - p.y0 + p.dy - 1) / p.dy;
    if (passWidth == 0 || passHeight == 0) continue;
    const std::string row = '\4' + line.substr(0, 3 * std::size_t{passWidth});
    for (uint32_t y = 0; y < passHeight; ++y) feed(row, Z_NO_FLUSH);
  }
  feed("", Z_FINISH);
  deflateEnd(&z);
  return packed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_slow_png OUT.png WIDTH HEIGHT\n");
    return 2;
  }
  const auto width = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const auto height = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  std::ofstream file(argv[1], std::ios::binary);
  file.write("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, width);
  put32(header, height);
  header += std::string("\x08\x02\x00\x00\x01", 5);  // 8 bits, RGB, deflate, adaptive filters, Adam7
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", packedRows(width, height));
  chunk(file, "IEND", "");
  return file ? 0 : 1;
}
