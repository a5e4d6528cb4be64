// SPDX-License-Identifier: GPL-3.0-or-later
// The Flash player of the helper program lumaflash: started with the window
// it plays into, told what to play over its standard input, and heard over
// its standard output (see src/flash_helper/main.cpp for the lines).
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "base/helper_program.h"
#include "flash/helper_protocol.h"
#include "flash/helper_reports.h"
#include "platform/flash_player.h"

namespace lumagrove {
namespace {

constexpr int kQuitWaitMs = 1000;
// A line from the helper is a few words: a longer one is a fault of the
// helper's, and what it sends is not kept waiting for a line break for ever.
constexpr qint64 kLongestLine = 4096;

// The helper: named by LUMAGROVE_FLASH_HELPER, else where the package
// installed it, else where this build put it, never beside the program: a
// screen saver is a copy of the engine and may lie in a folder others can
// write to.
QString helperPath() {
  const QString named = qEnvironmentVariable("LUMAGROVE_FLASH_HELPER");
  if (!named.isEmpty()) return named;
  return QString::fromStdString(ChooseHelperProgram({LUMAGROVE_INSTALLED_FLASH_HELPER, LUMAGROVE_BUILT_FLASH_HELPER}));
}

// The player's files: beside the helper, else where the package installed them.
QString playerFolder(const QString& helper) {
  const QString beside = QFileInfo(helper).absolutePath() + "/flash-player";
  return QFileInfo(beside + "/ruffle.js").isFile() ? beside : QStringLiteral(LUMAGROVE_INSTALLED_FLASH_PLAYER);
}

class HelperFlashPlayer final : public FlashPlayer {
 public:
  explicit HelperFlashPlayer(unsigned long window) : window_(window), helper_(helperPath()) {
    const QString player = playerFolder(helper_);
    if (!QFileInfo(helper_).isExecutable()) throw FlashError("no Flash helper at " + helper_.toStdString());
    if (!QFileInfo(player + "/ruffle.js").isFile()) throw FlashError("no Flash player in " + player.toStdString());
    arguments_ = {"--window", QString::number(window_), "--player", player};
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
    QObject::connect(&process_, &QProcess::finished, [this] { reports_.lost(); });
    QObject::connect(&process_, &QProcess::errorOccurred, [this] { reports_.lost(); });
    clock_.start();
    startHelper();
  }

  ~HelperFlashPlayer() override {
    process_.disconnect();
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kQuitWaitMs)) killHelper();
  }

  void play(const std::string& path, QSize size, bool input, QColor behind) override {
    if (process_.state() == QProcess::NotRunning) startHelper();  // it crashed with an earlier movie
    if (!process_.waitForStarted()) throw FlashError("the Flash helper cannot be started");
    reports_.played(clock_.elapsed());
    const std::string line = flash_protocol::FormatPlay(
        {size.width(), size.height(), input, behind.name().toStdString(), path});
    process_.write(line.data(), static_cast<qint64>(line.size()));
  }

  void stop() override {
    const bool running = process_.state() == QProcess::Running;
    reports_.stopped(running);
    if (running) process_.write("stop\n");
  }

  bool isPlaying() override { return reports_.playing(clock_.elapsed()); }

 private:
  void startHelper() {
    reports_.lost();  // nothing plays in a helper just started
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(helper_, arguments_);
  }

  // The helper and its web engine's processes, which share its process group.
  void killHelper() {
    const qint64 helper = process_.processId();
    if (helper > 0 && ::kill(static_cast<pid_t>(-helper), SIGKILL) != 0) process_.kill();
    process_.waitForFinished(kQuitWaitMs);
  }

  void readLines() {
    while (process_.canReadLine()) {
      const QByteArray line = process_.readLine();
      const bool cleared = reports_.take(std::string_view(line.data(), static_cast<size_t>(line.size())), clock_.elapsed());
      if (cleared && onCleared) onCleared();
    }
    if (process_.bytesAvailable() > kLongestLine) {
      std::fprintf(stderr, "lumasaver: the Flash helper sent a line of over %lld bytes; it is stopped\n",
                   static_cast<long long>(kLongestLine));
      killHelper();
      process_.readAll();
      reports_.lost();
    }
  }

  unsigned long window_;
  QString helper_;
  QStringList arguments_;
  QProcess process_;
  QElapsedTimer clock_;
  HelperReports reports_;
};

}  // namespace

std::unique_ptr<FlashPlayer> makeFlashPlayer(unsigned long window) {
  return std::make_unique<HelperFlashPlayer>(window);
}

}  // namespace lumagrove
