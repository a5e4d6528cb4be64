// SPDX-License-Identifier: GPL-3.0-or-later
// Starting another program, and waiting for it or not.
#pragma once

#include <string>
#include <vector>

namespace lumagrove {

// Runs `arguments` (the program, found on PATH, and its arguments; no shell)
// and waits for it without a time limit. Returns its exit status, 128 plus
// the signal when a signal ended it, or -1 when it could not be started;
// then `startError` holds the system's reason.
int RunAndWait(const std::vector<std::string>& arguments, int& startError);
// The same, and nothing is said when it could not be started.
int RunAndWait(const std::vector<std::string>& arguments);
// The same, and the system's reason is shown under `caption` (a message box,
// platform/messages.h) when it could not be started.
int RunAndWait(const std::vector<std::string>& arguments, const std::string& caption);

// Starts `arguments` the same way and returns at once; the program is waited
// for in the background, so it never stays behind as a zombie. Returns
// whether it was started; nothing is shown when it was not.
bool RunDetached(const std::vector<std::string>& arguments);

}  // namespace lumagrove
