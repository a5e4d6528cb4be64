// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/monitor_movie.h"

#include <sstream>

#include "flash/swf_writer.h"

namespace lumagrove {
namespace {

// Builds a small looping movie that loads another into _level1 and traces that level's current and
// total frames, and reads such trace lines back into a TimelineReport.
constexpr int kCurrentFrame = 4, kTotalFrames = 5;  // property numbers of getProperty

// trace("lumagrove-frame " add _level1._currentframe add " " add _level1._totalframes)
Avm1 traceLevel1() {
  // Each stringAdd joins the top two stack entries, so the pieces are pushed in reading order.
  Avm1 code;
  code.pushString(std::string(kFrameTrace) + " ").pushString("_level1").pushInteger(kCurrentFrame).getProperty();
  code.stringAdd().pushString(" ").stringAdd();
  code.pushString("_level1").pushInteger(kTotalFrames).getProperty().stringAdd();
  return code.trace();
}

}  // namespace

std::vector<uint8_t> MonitorMovie(const SwfHeader& movie, const std::string& movieUrl) {
  // Size and rate fall back to 550 x 400 and 12 when the header holds nothing above zero.
  const int width = movie.frameSize.width > 0 ? movie.frameSize.width : 550;
  const int height = movie.frameSize.height > 0 ? movie.frameSize.height : 400;
  SwfWriter writer(8, width, height, movie.frameRate > 0 ? movie.frameRate : 12);
  writer.fileAttributes(false);
  writer.background(movie.background.value_or(0xFFFFFF));
  // Two frames that loop: the first loads the movie once, both report.
  Avm1 load;
  load.pushString("lumagroveLoaded").pushBoolean(true).setVariable().getUrl(movieUrl, "_level1");
  Avm1 first;
  // The loop returns to this frame again and again; without the test each pass would load the
  // movie afresh.
  first.pushString("lumagroveLoaded").getVariable().unless(load);
  writer.actions(first);
  writer.actions(traceLevel1());
  writer.showFrame();
  writer.actions(traceLevel1());
  writer.showFrame();
  return writer.finish();
}

std::optional<TimelineReport> ParseFrameTrace(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  TimelineReport report;
  // "lumagrove-frame 3 120" gives frame 3 of 120. Other trace output, or a value that is not a
  // number, gives nothing.
  if (!(in >> word) || word != kFrameTrace || !(in >> report.frame >> report.total)) return std::nullopt;
  if (report.frame < 1 || report.total < 1) return std::nullopt;
  return report;
}

}  // namespace lumagrove
