// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash_helper/reporting_page.h"

#include <iostream>

#include "flash/monitor_movie.h"

namespace lumagrove {

// Routes each console message by its prefix: a marked report goes on to standard output, and
// anything else stops at the first test.
void ReportingPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                             const QString&) {
  static const QString kPrefix = "lumagrove:";
  if (!message.startsWith(kPrefix)) {
    if (qEnvironmentVariableIsSet("LUMAGROVE_FLASH_DEBUG")) std::cerr << "console: " << message.toStdString() << std::endl;
    return;
  }
  const QString report = message.mid(kPrefix.size());
  if (report.startsWith("trace ")) {
    if (const auto frame = ParseFrameTrace(report.mid(6).toStdString())) {
      std::cout << "frame " << frame->frame << ' ' << frame->total << std::endl;
    }
    return;
  }
  // simplified() folds line breaks into spaces, so one report stays one output line, and std::endl
  // flushes it before onReady runs.
  std::cout << report.simplified().toStdString() << std::endl;
  if (report == "ready" && onReady) onReady();
}

}  // namespace lumagrove
