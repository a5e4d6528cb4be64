// SPDX-License-Identifier: GPL-3.0-or-later
// How long a program takes from its start until the screen shows it: starts
// the program and polls the Xvfb frame buffer until every given pixel has
// its given colour; prints the milliseconds, then ends the program (SIGTERM)
// and waits for it.
//
// usage: first_paint FRAMEBUFFER SECONDS X,Y=R,G,B [...] -- PROGRAM [ARGUMENTS...]
// output: MILLISECONDS, or "timeout" (exit status 1); the program's own
// output goes to /dev/null
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xwd_frame.h"

extern char** environ;

using namespace lumagrove::xwd;

namespace {

struct Expected {
  int x, y;
  std::string colour;
};

bool allShown(const uint8_t* file, const Layout& layout, const std::vector<Expected>& points) {
  for (const auto& point : points) {
    if (colourAt(file, layout, point.x, point.y) != point.colour) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int separator = 3;
  while (separator < argc && std::string(argv[separator]) != "--") ++separator;
  if (argc < 4 || separator + 1 >= argc) {
    std::fprintf(stderr, "usage: first_paint FRAMEBUFFER SECONDS X,Y=R,G,B [...] -- PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const uint8_t* file = mapFrameBuffer(argv[1]);
  if (!file) return 2;
  const Layout layout = readLayout(file);
  std::vector<Expected> points;
  for (int i = 3; i < separator; ++i) {
    Expected point{};
    int r = 0, g = 0, b = 0;
    if (std::sscanf(argv[i], "%d,%d=%d,%d,%d", &point.x, &point.y, &r, &g, &b) != 5 || point.x < 0 || point.y < 0 ||
        uint32_t(point.x) >= layout.width || uint32_t(point.y) >= layout.height) {
      std::fprintf(stderr, "first_paint: %s is not X,Y=R,G,B on the screen\n", argv[i]);
      return 2;
    }
    point.colour = std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    points.push_back(point);
  }
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int error = ::posix_spawn(&pid, argv[separator + 1], &quiet, nullptr, argv + separator + 1, environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  if (error) {
    std::fprintf(stderr, "first_paint: %s: cannot start it\n", argv[separator + 1]);
    return 2;
  }
  const auto end = start + std::chrono::milliseconds(static_cast<long>(std::atof(argv[2]) * 1000));
  bool shown = false;
  while (!(shown = allShown(file, layout, points)) && std::chrono::steady_clock::now() < end) ::usleep(200);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (shown) {
    std::printf("%lld\n", static_cast<long long>(ms.count()));
  } else {
    std::printf("timeout\n");
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return shown ? 0 : 1;
}
