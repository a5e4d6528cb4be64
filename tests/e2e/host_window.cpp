// A stand-in for a screen-saver host's preview window: a 300 x 200 window of
// one colour that prints its X11 id and stays until it is killed.
#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget host;
  host.setWindowTitle("Preview Host");
  host.setStyleSheet("background: #00C000");
  host.setGeometry(50, 60, 300, 200);
  host.show();
  std::printf("%llu\n", static_cast<unsigned long long>(host.winId()));
  std::fflush(stdout);
  return QApplication::exec();
}
