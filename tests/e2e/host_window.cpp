// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a screen-saver host's window: a window of one colour, 300 x
// 200 at (50, 60) unless given as WIDTH HEIGHT X Y, that prints its X11 id
// and stays until it is killed.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget host;
  host.setWindowTitle("Preview Host");
  host.setStyleSheet("background: #00C000");
  if (argc == 5) {
    host.setGeometry(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[1]), std::atoi(argv[2]));
  } else {
    host.setGeometry(50, 60, 300, 200);
  }
  host.show();
  std::printf("%llu\n", static_cast<unsigned long long>(host.winId()));
  std::fflush(stdout);
  return QApplication::exec();
}
