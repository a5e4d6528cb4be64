// SPDX-License-Identifier: GPL-3.0-or-later
// The player's page: what its script reports on the console ("lumagrove:"
// lines) goes to standard output, the monitor's frame traces as "frame"
// lines; everything else the page or the movie logs is dropped (or shown on
// standard error with LUMAGROVE_FLASH_DEBUG set).
#pragma once

#include <QWebEnginePage>
#include <functional>

namespace lumagrove {

class ReportingPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

  // The page has made its player and takes movies.
  std::function<void()> onReady;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
};

}  // namespace lumagrove
