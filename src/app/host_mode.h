// Which mode the screen-saver host asked for, from the command line and the
// program file's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumagrove {

enum class HostMode { Configuration, Show, Preview, Password };

struct HostRequest {
  HostMode mode = HostMode::Configuration;
  // Preview: the host window to live in, when the second argument is a
  // number (decimal, or hexadecimal with 0x); otherwise no re-parenting.
  std::optional<uint32_t> hostWindow;
};

// The first argument upper-cased, its first character dropped, the next one
// read: P preview, S show, A password, anything else (C, nothing) configuration.
HostRequest parseHostSwitch(const std::vector<std::string>& arguments);

// A program file whose name ends in ".exe" (any case) runs as a presentation.
bool isPresentationProgram(const std::string& programPath);

// What password mode says: Linux screen savers have no password of their own.
void explainPasswordMode();

// The program's own file as the system knows it.
std::string programFilePath();

}  // namespace lumagrove
