// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/host_mode.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace lumagrove {
namespace {

// Turns the host's switches into a HostRequest. parseHostRequest looks for XScreenSaver's window
// switches anywhere in the list, then at the environment, and leaves the rest to parseHostSwitch,
// which takes the mode from the first argument alone. Their window ids go through windowId, which
// gives nullopt for text that is not a nonzero 32-bit number. A bad id throws for -window-id and
// for the environment without arguments; a preview or -root goes on without one.
std::optional<uint32_t> windowId(const std::string& text) {
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  // Ten digits are enough for 4294967295, the largest id, and few enough that stoull cannot
  // overflow, even in hexadecimal (40 bits).
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  for (char c : digits) {
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) {
      return std::nullopt;
    }
  }
  unsigned long long value = std::stoull(digits, nullptr, hex ? 16 : 10);
  if (value == 0 || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

HostRequest parseHostSwitch(const std::vector<std::string>& arguments) {
  HostRequest request;
  if (arguments.empty() || arguments[0].size() < 2) return request;
  // The first character is not checked, so "/s", "-S" and "/show" all give Show.
  switch (std::toupper(static_cast<unsigned char>(arguments[0][1]))) {
    case 'P':
      request.mode = HostMode::Preview;
      if (arguments.size() > 1) request.hostWindow = windowId(arguments[1]);
      break;
    case 'S': request.mode = HostMode::Show; break;
    case 'A': request.mode = HostMode::Password; break;
    default: break;
  }
  return request;
}

HostRequest parseHostRequest(const std::vector<std::string>& arguments, const char* environmentWindow) {
  HostRequest hack;
  hack.mode = HostMode::Hack;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-root" || argument == "--root") {
      // As XScreenSaver's virtual root: its window when it names one.
      hack.hostWindow = environmentWindow && *environmentWindow ? windowId(environmentWindow) : std::nullopt;
      // A variable that is unset, empty or not a window id falls back to the root window.
      hack.rootWindow = !hack.hostWindow;
      return hack;
    }
    if (argument == "-window-id" || argument == "--window-id") {
      hack.hostWindow = i + 1 < arguments.size() ? windowId(arguments[i + 1]) : std::nullopt;
      if (!hack.hostWindow) throw std::invalid_argument(argument + " needs a window id");
      return hack;
    }
  }
  // Any argument at all, such as "/s", makes the variable count for nothing here.
  if (environmentWindow && *environmentWindow && arguments.empty()) {
    hack.hostWindow = windowId(environmentWindow);
    if (!hack.hostWindow) throw std::invalid_argument("XSCREENSAVER_WINDOW is not a window id");
    return hack;
  }
  return parseHostSwitch(arguments);
}

bool isPresentationProgram(const std::string& programPath) {
  std::string extension = std::filesystem::path(programPath).extension().string();
  for (auto& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".EXE";
}

void explainPasswordMode() {
  std::printf(
      "lumasaver: a Linux screen saver has no password of its own: the desktop's screen locker asks for the "
      "login password.\n");
}

std::string programFilePath() {
  // With the error code a failed read gives an empty path instead of an exception.
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace lumagrove
