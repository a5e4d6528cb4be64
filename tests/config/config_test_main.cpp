// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration panel's and the exit banner's tests: real widgets on
// Qt's offscreen platform, one screen of 1024 x 768.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "files.h"

int main(int argc, char** argv) {
  lumagrove::testing::TempDir config;
  const std::string layout = (config / "screens.json").string();
  lumagrove::testing::writeText(layout,
                                R"({"screens": [{"name": "only", "x": 0, "y": 0, "width": 1024, "height": 768, )"
                                R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + layout).c_str(), 1);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
