// SPDX-License-Identifier: GPL-3.0-or-later
// Watches pixels of an Xvfb screen as the server draws them: Xvfb started
// with -fbdir keeps its frame buffer in a file in xwd form, which this maps
// and polls. Prints a line each time the colours of the watched pixels
// change, so that states lasting a few milliseconds are seen too.
//
// usage: framebuffer_watch FILE SECONDS X,Y [X,Y ...]
// output: MILLISECONDS R,G,B [R,G,B ...]   (one line per change)
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xwd_frame.h"

using namespace lumagrove::xwd;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: framebuffer_watch FILE SECONDS X,Y [X,Y ...]\n");
    return 2;
  }
  const uint8_t* file = mapFrameBuffer(argv[1]);
  if (!file) return 1;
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
