// SPDX-License-Identifier: GPL-3.0-or-later
// A configuration panel over a package in memory, its settings read from a
// store in a private folder, driven through its real widgets.
#pragma once

#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "config/cfg_box.h"
#include "files.h"
#include "settings/file_registry_store.h"
#include "settings/settings.h"

namespace lumagrove::testing {

class PanelFixture {
 public:
  PanelFixture() { package.strings[kTitle] = PackageText("Panel Test"); }

  // The panel as configuration mode opens it, with `monitors` monitors.
  CfgBox& open(int monitors = 1) {
    box.reset();
    panel = PanelModel{};
    settingsDamage = readSettings(store, package, panel, monitors);
    box = std::make_unique<CfgBox>(CfgBox::Context{panel, package, store, banner, settingsDamage}, nullptr);
    box->show();
    return *box;
  }

  template <class T = QWidget>
  T* control(const char* name) const {
    return box->control<T>(name);
  }
  QTabWidget* tabs() const { return control<QTabWidget>("PageControl"); }
  // The tab of the control's page comes to the front, then the user clicks it.
  void click(const char* name) {
    QWidget* widget = control(name);
    for (QWidget* page = widget; page; page = page->parentWidget()) {
      if (tabs()->indexOf(page) >= 0) tabs()->setCurrentWidget(page);
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  }
  bool checked(const char* name) const { return control<QAbstractButton>(name)->isChecked(); }

  TempDir dir;
  FileRegistryStore store{dir / "user.reg"};
  Package package;
  PanelModel panel;
  QImage banner;
  std::optional<std::string> settingsDamage;
  std::unique_ptr<CfgBox> box;
};

}  // namespace lumagrove::testing
