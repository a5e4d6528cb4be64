// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "platform/messages.h"
#include "platform/run_and_wait.h"

namespace lumagrove {

// Runs the program through the overload that fills `startError`, and shows the system's reason
// only for a failed start; the status is returned either way.
int RunAndWait(const std::vector<std::string>& arguments, const std::string& caption) {
  int startError = 0;
  const int status = RunAndWait(arguments, startError);
  if (status == -1 && startError != 0 && !arguments.empty()) {
    showMessage(caption, std::strerror(startError), MessageIcon::None);
  }
  return status;
}

}  // namespace lumagrove
