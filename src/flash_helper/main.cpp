// SPDX-License-Identifier: GPL-3.0-or-later
// lumaflash: the show's Flash player. It plays movies through the
// web-assembly player in a web view embedded in a window of the show, and
// talks with the show over its standard input and output, one line each:
// its lines are flash/helper_protocol.h's.
// usage: lumaflash --window ID --player FOLDER (or --help, --version)
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QQuickWidget>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "base/version.h"
#include "flash/helper_protocol.h"
#include "flash/monitor_movie.h"
#include "flash/swf_header.h"
#include "flash/swf_writer.h"
#include "flash_helper/app_scheme.h"
#include "flash_helper/reporting_page.h"

using namespace lumagrove;

namespace {

// Software rendering: the show runs on machines without a GPU, and the
// player draws its 2D canvas then. The web engine's sandbox cannot run as root.
void prepareWebEngine() {
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  qputenv("QT_QUICK_BACKEND", "software");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
}

// The helper and its web engine's processes end with the show: when its
// input closes (the show ended or was killed), when the show's process dies,
// and on a termination signal, within a second. The web engine's processes
// are in the helper's own process group, which goes as a whole.
constexpr auto kLongestEnd = std::chrono::milliseconds(800);

void endEverything(int = 0) {
  // Only a group of our own: never the show's.
  if (getpgrp() == getpid()) ::kill(0, SIGKILL);
  ::_exit(1);
}

void endWithTheShow() {
  ::setpgid(0, 0);
  struct sigaction action {};
  action.sa_handler = endEverything;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) endEverything();  // the show went before we could ask to hear of it
}

// The show is gone: an orderly quit, and the end of everything if that takes
// too long (the web engine may not let go once the show's window is gone).
void endSoon() {
  QApplication::quit();
  std::thread([] {
    std::this_thread::sleep_for(kLongestEnd);
    endEverything();
  }).detach();
}

constexpr const char* kUsage =
    "usage: lumaflash --window ID --player FOLDER\n"
    "       lumaflash --help | --version\n"
    "The show's Flash player: the show starts it, embeds it in its window ID and sends it\n"
    "one command a line on standard input; FOLDER holds the web-assembly player.\n";

struct Options {
  WId window = 0;
  QString playerFolder;
  bool help = false;
  bool version = false;
};

// Reads the switches before Qt starts, so that --help needs no display.
// Returns what is wrong with them: an unknown switch, a missing value or a
// missing switch; "" when nothing is.
std::string parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool valued = argument == "--window" || argument == "--player";
    if (valued && i + 1 == argc) return std::string(argument) + " needs a value";
    if (argument == "--window") options.window = QString(argv[++i]).toULongLong(nullptr, 0);
    else if (argument == "--player") options.playerFolder = QString::fromLocal8Bit(argv[++i]);
    else if (argument == "--help") options.help = true;
    else if (argument == "--version") options.version = true;
    else return "unknown option " + std::string(argument);
  }
  if (options.help || options.version || (options.window != 0 && !options.playerFolder.isEmpty())) return {};
  return "--window and --player are needed";
}

// A movie of one empty frame.
QByteArray blankMovie() {
  SwfWriter writer(10, 1, 1, 30);
  writer.showFrame();
  const std::vector<uint8_t> bytes = writer.finish();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QString colorName(uint32_t rgb) { return QString("#%1").arg(rgb, 6, 16, QChar('0')); }

class Helper {
 public:
  Helper(const Options& options) : handler_(options.playerFolder), page_(&profile_) {
    profile_.setUrlRequestInterceptor(&localOnly_);
    handler_.setBlank(blankMovie());
    profile_.installUrlSchemeHandler("app", &handler_);
    // Movies play their sounds without waiting for a click.
    page_.settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view_.setPage(&page_);
    // The page is see-through until a movie draws (the page's body too):
    // what shows through is the view's own clear colour, which is set at
    // once, whereas a page colour reaches the web engine's frames only some
    // frames later (a view shown for the first time drew white, then black).
    page_.setBackgroundColor(Qt::transparent);
    view_.setContextMenuPolicy(Qt::NoContextMenu);
    view_.winId();
    view_.windowHandle()->setParent(QWindow::fromWinId(options.window));
    view_.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    page_.onReady = [this] {
      ready_ = true;
      if (!pendingPlay_.isEmpty()) command(pendingPlay_);
    };
    view_.load(QUrl("app://flash/index.html"));
  }

  void command(const QString& line) {
    using namespace flash_protocol;
    const std::optional<Command> command = ParseCommand(line.toStdString());
    if (!command) return;
    if (const auto* movie = std::get_if<Play>(&*command)) {
      pendingPlay_ = ready_ ? QString() : line;  // a movie asked for before the page is up waits for it
      if (ready_) play(*movie);
    } else if (std::holds_alternative<Stop>(*command)) {
      pendingPlay_.clear();
      // The view stays: the page draws the movie's going while the show's
      // panel is still mapped, and the panel is hidden after "stopped".
      page_.runJavaScript("stopMovie()");
    } else {
      endSoon();
    }
  }

 private:
  void play(const flash_protocol::Play& movie) {
    const QString path = QString::fromStdString(movie.path);
    SwfHeader header;
    try {
      header = ReadSwfHeader(movie.path);
    } catch (const SwfError& error) {
      std::cout << "error " << error.what() << std::endl;
      return;
    }
    // ActionScript 3 movies cannot be loaded into the monitor: they play alone.
    const bool monitored = !header.actionScript3;
    QByteArray monitor;
    if (monitored) {
      const std::vector<uint8_t> bytes = MonitorMovie(header, "app://flash/movie.swf");
      monitor = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    handler_.setMovie(path, monitor);
    const QString url = monitored ? "app://flash/monitor.swf" : "app://flash/movie.swf";
    const QString background = header.background ? "'" + colorName(*header.background) + "'" : "null";
    view_.windowHandle()->setFlag(Qt::WindowTransparentForInput, !movie.input);
    view_.setGeometry(0, 0, movie.width, movie.height);
    // Until the movie draws, the view shows the colour under it.
    const QString under = QString::fromStdString(movie.under);
    for (QQuickWidget* surface : view_.findChildren<QQuickWidget*>()) surface->setClearColor(QColor(under));
    page_.runJavaScript(QString("playMovie('%1', %2, '%3')").arg(url, background, under));
    view_.show();
  }

  QWebEngineProfile profile_;
  LocalOnly localOnly_;
  AppSchemeHandler handler_;
  ReportingPage page_;
  QWebEngineView view_;
  bool ready_ = false;
  QString pendingPlay_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string wrong = parse(argc, argv, options); !wrong.empty()) {
    std::cerr << "lumaflash: " << wrong << "\n" << kUsage;
    return 2;
  }
  if (options.help || options.version) {
    std::cout << (options.help ? std::string(kUsage) : std::string("lumaflash ") + kVersion + "\n");
    return 0;
  }
  endWithTheShow();
  prepareWebEngine();
  registerAppScheme();
  QApplication application(argc, argv);
  Helper helper(options);
  // Several lines may come in one read: all of them are served.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
      input.setEnabled(false);
      endSoon();  // the show is gone
      return;
    }
    pending.append(buffer, count);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      helper.command(line);
    }
  });
  return application.exec();
}
