// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

#include "gui_application.h"
#include "partial_output.h"
#include "progress_bar.h"
#include "render/background_writer.h"
#include "report.h"

namespace lumagrove::lumapack {
namespace {

// Runs one render job from the package to the finished file and reports on it. The show hands its
// pictures and sound to callbacks, which pass them through a background writer to the media
// writer; the file is built at a partial path and committed only after the writing has finished.
// The summary then goes out as JSON or as one line of text, with notes on the error stream.
Report summaryReport(const RenderJob& job, const RenderSummary& summary, const MediaWriter& writer,
                     double renderSeconds) {
  const double seconds = static_cast<double>(summary.duration) / 1e6;
  ReportList items, notes;
  for (int item : summary.itemsShown) items.push_back(Report{int64_t{item}});
  for (const auto& note : summary.notes) notes.push_back(Report{note});
  const std::string sound = writer.soundCodecName();
  return Report{ReportFields{
      {"output", Report{job.output.string()}},
      {"width", Report{int64_t{job.show.size.width()}}},
      {"height", Report{int64_t{job.show.size.height()}}},
      {"fps", Report{int64_t{job.show.fps}}},
      {"frames", Report{int64_t{summary.frames}}},
      {"seconds", Report{seconds}},
      {"video_codec", Report{writer.videoCodecName()}},
      {"audio_codec", Report{sound.empty() ? std::string("none") : sound}},
      {"items", Report{items}},
      {"notes", Report{notes}},
      {"render_seconds", Report{renderSeconds}},
      {"speed", Report{renderSeconds > 0 ? seconds / renderSeconds : 0.0}},
  }};
}

}  // namespace

int renderShow(const RenderJob& job, std::ostream& out, std::ostream& errors) {
  const auto started = std::chrono::steady_clock::now();
  auto application = applicationIfNone();
  PartialOutput partial(job.output);
  BackgroundWriter* background = nullptr;
  RenderOutput output;
  // Both callbacks capture the pointer by reference and look at it on each call. It is null until
  // the writer exists, so whatever the show emits while it is being constructed is dropped.
  output.pictures = [&](const QImage& picture, int64_t count, bool changed) {
    if (background) background->pictures(picture, count, changed);
  };
  // A muted show gets no sound callback, and the writer settings below carry the same choice; the
  // two must agree.
  if (!job.show.mute) {
    output.sound = [&](const StereoSamples& samples) {
      if (background) background->sound(samples);
    };
  }
  // The package first: a damaged one is refused before an encoder starts.
  RenderShow show(job.show, output);
  WriterSettings settings{partial.path(), job.container, job.show.size, job.show.fps, job.crf, job.preset,
                          !job.show.mute};
  // The title comes from the opened package, so the show has to be constructed before the media
  // writer.
  settings.title = show.title();
  MediaWriter writer(settings);
  RenderSummary summary;
  {
    // This scope ends the background writer before the commit, while the media writer it feeds,
    // declared outside, outlives it.
    BackgroundWriter writing(writer, BackgroundWriter::DepthFor(job.show.size));
    background = &writing;
    // Whatever the show still draws as it ends after this scope goes nowhere.
    struct Unhook {
      // A reference to the outer pointer, so the destructor clears the one the callbacks read.
      // Declared after the background writer, the hook is destroyed first, and on an exception too
      // no callback is left with a dangling pointer.
      BackgroundWriter*& writer;
      ~Unhook() { writer = nullptr; }
    } unhook{background};
    // The bar is drawn only if errors is the real std::cerr and that is a terminal; a redirected
    // or substituted stream gets no carriage returns.
    const bool terminal = &errors == &std::cerr && ::isatty(STDERR_FILENO);
    ProgressBar bar(errors, terminal, job.show.seconds.value_or(0));
    summary = show.run([&](const RenderProgress& progress) {
      bar.update(progress);
      // Returning false once the writer has failed tells the show to stop, instead of drawing on
      // for a file that cannot be completed.
      return !writing.failed();
    });
    bar.done();
    writing.finish();
  }
  partial.commit();
  const double renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Report report = summaryReport(job, summary, writer, renderSeconds);
  for (const auto& note : summary.notes) errors << "lumapack: note: " << note << "\n";
  if (job.json) {
    printJson(out, report);
  } else {
    char line[256];
    std::snprintf(line, sizeof line, "lumapack: wrote %s: %dx%d, %d fps, %.2f s, %lld frames, %zu items, in %.1f s "
                  "(%.1fx real time)\n",
                  job.output.string().c_str(), job.show.size.width(), job.show.size.height(), job.show.fps,
                  static_cast<double>(summary.duration) / 1e6, static_cast<long long>(summary.frames),
                  summary.itemsShown.size(), renderSeconds,
                  renderSeconds > 0 ? static_cast<double>(summary.duration) / 1e6 / renderSeconds : 0.0);
    out << line;
  }
  return 0;
}

}  // namespace lumagrove::lumapack
