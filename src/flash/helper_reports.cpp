// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/helper_reports.h"

#include <utility>
#include <variant>

#include "flash/helper_protocol.h"

namespace lumagrove {

// Tracks the movie asked for last by flags beside a TimelineWatch that take() feeds. played()
// clears loaded_ and a Playing report sets it; frame reports before that are dropped.
void HelperReports::played(int64_t nowMs) {
  watch_.start(nowMs);
  playing_ = true;
  stopping_ = false;
  loaded_ = false;
}

void HelperReports::stopped(bool sent) {
  playing_ = false;
  stopping_ = sent;
}

bool HelperReports::take(std::string_view line, int64_t nowMs) {
  using namespace flash_protocol;
  const auto report = ParseReport(line);
  if (!report) return false;
  if (std::holds_alternative<Playing>(*report)) {
    loaded_ = true;
  } else if (std::holds_alternative<Stopped>(*report)) {
    // Reading clears the flag, so one sent stop is confirmed once; a played() in between clears it
    // too, and the late report then gives false.
    return std::exchange(stopping_, false);
  } else if (const auto* frame = std::get_if<Frame>(&*report); frame && loaded_) {
    watch_.report({frame->current, frame->total});
  } else if (const auto* meta = std::get_if<Metadata>(&*report)) {
    watch_.metadata(meta->frames, meta->rate, meta->actionScript3, nowMs);
  } else if (std::holds_alternative<Error>(*report)) {
    watch_.lost();
  }
  return false;
}

}  // namespace lumagrove
