// Watches pixels of an Xvfb screen as the server draws them: Xvfb started
// with -fbdir keeps its frame buffer in a file in xwd form, which this maps
// and polls. Prints a line each time the colours of the watched pixels
// change, so that states lasting a few milliseconds are seen too.
//
// usage: framebuffer_watch FILE SECONDS X,Y [X,Y ...]
// output: MILLISECONDS R,G,B [R,G,B ...]   (one line per change)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The fields of the xwd header that locate and decode a pixel.
struct Layout {
  uint32_t pixelsAt, width, height, bytesPerLine, bitsPerPixel, byteOrder, redMask, greenMask, blueMask;
};

Layout readLayout(const uint8_t* file) {
  auto field = [&](int index) { return bigEndian32(file + 4 * index); };
  return {field(0) + field(19) * 12, field(4), field(5), field(12), field(11), field(7), field(14), field(15),
          field(16)};
}

int channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctz(mask);
  uint32_t value = (pixel & mask) >> shift, top = mask >> shift;
  return static_cast<int>(value * 255 / top);
}

std::string colourAt(const uint8_t* file, const Layout& l, int x, int y) {
  const uint8_t* p = file + l.pixelsAt + std::size_t(y) * l.bytesPerLine + std::size_t(x) * (l.bitsPerPixel / 8);
  uint32_t pixel = l.byteOrder == 0 ? uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24
                                    : bigEndian32(p);
  return std::to_string(channel(pixel, l.redMask)) + "," + std::to_string(channel(pixel, l.greenMask)) + "," +
         std::to_string(channel(pixel, l.blueMask));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: framebuffer_watch FILE SECONDS X,Y [X,Y ...]\n");
    return 2;
  }
  int fd = ::open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  auto* file = static_cast<const uint8_t*>(::mmap(nullptr, info.st_size, PROT_READ, MAP_SHARED, fd, 0));
  if (file == MAP_FAILED) {
    std::perror("mmap");
    return 1;
  }
  Layout layout = readLayout(file);
  std::vector<std::pair<int, int>> points;
  for (int i = 3; i < argc; ++i) {
    int x = 0, y = 0;
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || uint32_t(x) >= layout.width ||
        uint32_t(y) >= layout.height) {
      std::fprintf(stderr, "framebuffer_watch: %s is not a point on the screen\n", argv[i]);
      return 2;
    }
    points.emplace_back(x, y);
  }
  auto start = std::chrono::steady_clock::now();
  auto end = start + std::chrono::milliseconds(static_cast<long>(std::atof(argv[2]) * 1000));
  std::string last;
  while (std::chrono::steady_clock::now() < end) {
    std::string now;
    for (auto [x, y] : points) now += (now.empty() ? "" : " ") + colourAt(file, layout, x, y);
    if (now != last) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      std::printf("%lld %s\n", static_cast<long long>(ms.count()), now.c_str());
      std::fflush(stdout);
      last = now;
    }
    ::usleep(200);
  }
  return 0;
}
