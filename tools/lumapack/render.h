// SPDX-License-Identifier: GPL-3.0-or-later
// `lumapack render`: a screen saver's show rendered into a video file.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/media_writer.h"
#include "render/render_show.h"

namespace lumagrove::lumapack {

struct RenderJob {
  RenderRequest show;
  std::filesystem::path output;
  VideoContainer container = VideoContainer::Mp4;
  int crf = -1;
  std::string preset = "veryfast";
  bool json = false;
};

// `render FILE -o OUT [options]`; throws UsageError.
RenderJob parseRenderArguments(const std::vector<std::string>& args);

// Renders the show into the job's output, which appears only when complete.
// Returns the exit status; throws std::exception for a failure, with the
// output left as it was.
int renderShow(const RenderJob& job, std::ostream& out, std::ostream& errors);

}  // namespace lumagrove::lumapack
