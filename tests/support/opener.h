// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's opener: an xdg-open on a private PATH that
// writes down each address it is given, one per line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files.h"

namespace lumagrove::testing {

class RecordingOpener {
 public:
  RecordingOpener();   // puts itself first on PATH
  ~RecordingOpener();  // gives PATH back
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // What `action` opens: waits for `expected` addresses and then for one
  // that the test opens itself (`openSentinel`), so that an address too many
  // shows as well as one too few.
  std::vector<std::string> openedBy(const std::function<void()>& action, std::size_t expected,
                                    const std::function<void(const std::string&)>& openSentinel);

 private:
  TempDir dir_;
  std::string oldPath_;
  int sentinels_ = 0;
};

}  // namespace lumagrove::testing
