// The player's page: what its script reports on the console ("lumagrove:"
// lines) goes to standard output, the monitor's frame traces as "frame"
// lines; everything else the page or the movie logs is dropped.
#pragma once

#include <QWebEnginePage>

namespace lumagrove {

class ReportingPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
};

}  // namespace lumagrove
