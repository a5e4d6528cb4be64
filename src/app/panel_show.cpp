// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_show.h"

namespace lumagrove {

namespace {
constexpr int kEndWaitMs = 2000;
}

PanelShow::PanelShow() {
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(&process_, &QProcess::finished, [this] {
    if (onEnded) onEnded();
  });
}

// A panel that closes ends its show as the host would.
PanelShow::~PanelShow() {
  process_.disconnect();
  if (!running()) return;
  process_.terminate();
  if (!process_.waitForFinished(kEndWaitMs)) process_.kill();
  process_.waitForFinished(kEndWaitMs);
}

bool PanelShow::start(const QString& program) {
  if (running()) return false;
  process_.start(program, {"/s"});
  return process_.waitForStarted();
}

}  // namespace lumagrove
