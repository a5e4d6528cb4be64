// SPDX-License-Identifier: GPL-3.0-or-later
// The private folder that holds this run's temporary files.
#pragma once

#include <string>
#include <string_view>

namespace lumagrove {

// A folder made for this run on first use (mkdtemp under $TMPDIR or /tmp,
// mode 0700), ending with '/'. It is removed with its contents when the
// program exits normally and on SIGTERM, SIGINT and SIGHUP. Throws
// std::system_error when no folder can be made.
const std::string& TempFolder();

// The folder when it has been made, "" before that; never throws.
const std::string& MadeTempFolder();

// Removes the folder and the files in it, if it was made; safe to call more
// than once and from a signal handler.
void RemoveTempFolder();

// TempFolder() + base + extension, or "" when the extension, taken from the
// package, is not a safe one (see isSafeExtension).
std::string tempFileName(std::string_view base, std::string_view extension);

}  // namespace lumagrove
