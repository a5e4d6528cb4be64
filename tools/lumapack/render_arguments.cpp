// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments of `lumapack render`, one row each.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

#include "arguments.h"
#include "size_argument.h"
#include "render.h"

namespace lumagrove::lumapack {
namespace {

// The largest render: 4K, also standing (4096 x 2160 or 2160 x 4096). The
// encoder and the show's bitmaps take about 1.4 GB there; twice the pixels
// take 1.9 GB, and libx264 alone more than that at 8192 x 8192.
constexpr int kLargestSide = 4096;
// A limit apart from the side limit: 4096x4096 passes the side check but has 16777216 pixels
// against the 8847360 allowed here.
constexpr int64_t kLargestPixels = int64_t{4096} * 2160;
constexpr int kHighestFps = 120;
constexpr int kMostItems = 100000;
constexpr double kLongestSeconds = 24 * 3600;

// One option that takes a value. The setter checks the value and stores it in the job, throwing
// UsageError if it is refused; flags without a value are handled in the parsing loop.
struct OptionRow {
  const char* name;
  std::function<void(RenderJob&, const std::string&)> set;  // with the option's value
};

// The position in this array is the number stored in the job (sequential 0, random 1, shuffle 2),
// so reordering the names changes what the show is asked for.
const char* const kOrders[] = {"sequential", "random", "shuffle"};

// Accepts the text only if std::stod used all of it, so "10s" is refused. A NaN fails the
// comparison with 0 and infinity fails the upper limit. Text that is no number, or is out of range
// for a double, makes std::stod throw; the empty handler lets that fall through to the same usage
// error.
double parseSeconds(const std::string& text) {
  try {
    std::size_t used = 0;
    double value = std::stod(text, &used);
    if (used == text.size() && value > 0 && value <= kLongestSeconds) return value;
  } catch (const std::exception&) {
  }
  throw UsageError("--seconds must be a number above 0 and at most 86400, not \"" + text + "\"");
}

// Nineteen digits at most, since 9999999999999999999 still fits in 64 bits and std::stoull then
// cannot overflow. Checking for digits first also keeps out signs and spaces, which std::stoull
// would accept.
uint64_t parseSeed(const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 19 &&
                      std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!digits) throw UsageError("--seed must be a whole number, not \"" + text + "\"");
  return std::stoull(text);
}

// Both ends are allowed; what is the option's name, used to begin the message.
int inRange(const std::string& text, const char* what, int lowest, int highest) {
  const int value = parseNumber(text, what);
  if (value < lowest || value > highest) {
    throw UsageError(std::string(what) + " runs from " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value;
}

const OptionRow kOptions[] = {
    {"-o", [](RenderJob& job, const std::string& value) { job.output = value; }},
    {"--size",
     [](RenderJob& job, const std::string& value) {
       const QSize size = parseSize(value, "--size", kLargestSide);
       // Widened before multiplying, so the product is computed in 64 bits.
       if (int64_t{size.width()} * size.height() > kLargestPixels) {
         throw UsageError("--size holds at most as many pixels as 4096x2160");
       }
       // The encoders' 4:2:0 pictures take two pixels by two.
       if (size.width() % 2 || size.height() % 2) throw UsageError("--size must be even on both sides");
       job.show.size = size;
     }},
    {"--fps", [](RenderJob& job, const std::string& value) { job.show.fps = inRange(value, "--fps", 1, kHighestFps); }},
    {"--items",
     [](RenderJob& job, const std::string& value) { job.show.items = inRange(value, "--items", 1, kMostItems); }},
    {"--seconds", [](RenderJob& job, const std::string& value) { job.show.seconds = parseSeconds(value); }},
    {"--order",
     [](RenderJob& job, const std::string& value) {
       const auto* found = std::find(std::begin(kOrders), std::end(kOrders), value);
       if (found == std::end(kOrders)) throw UsageError("--order is sequential, random or shuffle");
       job.show.order = static_cast<int>(found - std::begin(kOrders));
     }},
    {"--seed", [](RenderJob& job, const std::string& value) { job.show.seed = parseSeed(value); }},
    {"--crf", [](RenderJob& job, const std::string& value) { job.crf = inRange(value, "--crf", 0, 63); }},
    {"--preset",
     [](RenderJob& job, const std::string& value) {
       const auto& presets = WriterPresets();
       if (std::find(presets.begin(), presets.end(), value) == presets.end()) {
         std::string names;
         for (const auto& name : presets) names += (names.empty() ? "" : ", ") + name;
         throw UsageError("--preset is one of " + names);
       }
       job.preset = value;
     }},
};

std::string lowercaseExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

// Reads the arguments in one pass, then makes the checks that need more than one of them, so
// options may come in any order. If an option is repeated, the last value stays.
RenderJob parseRenderArguments(const std::vector<std::string>& args) {
  RenderJob job;
  std::string package;
  // Starts at 1 because the first argument is the command's own name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--mute") {
      job.show.mute = true;
      continue;
    }
    if (arg == "--json") {
      job.json = true;
      continue;
    }
    const auto* row = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [&](const OptionRow& option) { return arg == option.name; });
    if (row != std::end(kOptions)) {
      if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
      // The next argument is taken as the value whatever it looks like, so in "--seed -5" the -5
      // reaches parseSeed, which refuses it, and is not read as an option.
      row->set(job, args[++i]);
    } else if (package.empty() && !arg.starts_with("-")) {
      package = arg;
    } else {
      throw UsageError("unexpected argument " + arg);
    }
  }
  if (package.empty() || job.output.empty()) throw UsageError("render needs a screen saver and -o OUT");
  if (job.show.items && job.show.seconds) throw UsageError("render takes --items or --seconds, not both");
  // Checked after the loop because --fps may follow --seconds. At 30 fps, 0.02 s makes 0.6 of a
  // frame and is refused; 0.04 s makes 1.2 and passes.
  if (job.show.seconds && *job.show.seconds * job.show.fps < 1) {
    throw UsageError("--seconds must last at least one frame (1/" + std::to_string(job.show.fps) + " s)");
  }
  job.show.packageFile = package;
  // Lowercased, so OUT.MP4 picks the same container as out.mp4.
  const std::string extension = lowercaseExtension(job.output);
  if (extension == ".mp4") {
    job.container = VideoContainer::Mp4;
  } else if (extension == ".webm") {
    job.container = VideoContainer::WebM;
  } else {
    throw UsageError("the output's name tells its format: .mp4 (H.264 and AAC) or .webm (VP9 and Opus), not \"" +
                     extension + "\"");
  }
  // The default of -1 passes this check, so a job without --crf keeps it for the writer to
  // interpret.
  if (job.crf > HighestCrf(job.container)) {
    throw UsageError("--crf runs from 0 to " + std::to_string(HighestCrf(job.container)) + " for " + extension);
  }
  return job;
}

}  // namespace lumagrove::lumapack
