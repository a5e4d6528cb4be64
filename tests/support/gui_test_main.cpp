// SPDX-License-Identifier: GPL-3.0-or-later
// Tests that draw text and pictures or serve a main thread's events need a
// QGuiApplication: this main gives them one on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
