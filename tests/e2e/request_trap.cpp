// SPDX-License-Identifier: GPL-3.0-or-later
// A listener on 127.0.0.1 that must never be called: prints the port it
// took, then appends the first line of every connection it receives to the
// file given, until it is killed.
// usage: request_trap LOG
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: request_trap LOG\n");
    return 2;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("request_trap");
    return 1;
  }
  std::printf("%d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (;;) {
    const int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    char buffer[512] = {};
    const ssize_t count = read(connection, buffer, sizeof buffer - 1);
    std::string first(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
    first = first.substr(0, first.find_first_of("\r\n"));
    std::ofstream(argv[1], std::ios::app) << (first.empty() ? "(a connection)" : first) << "\n";
    close(connection);
  }
}
