// What the start-up does while the package is read: settings over the
// defaults, the panel's controls, the background colours, the presentation
// exit rules and the cursor on failure.
#pragma once

#include <QColor>
#include <string>

#include "app/cursor_switch.h"
#include "app/read_data.h"
#include "settings/panel_model.h"
#include "settings/registry_store.h"

namespace lumagrove {

// 0x00BBGGRR; negative values name system colours and are resolved here.
QColor colorFromColorRef(int32_t value);

class StartupSteps final : public ReadDataSteps {
 public:
  StartupSteps(RegistryStore& store, PanelModel& panel, CursorSwitch& cursor, int monitorCount, bool presentation)
      : store_(store), panel_(panel), cursor_(cursor), monitorCount_(monitorCount), presentation_(presentation) {}

  void applySettings(Package& package) override;
  void chooseBackground(Package& package) override;
  void applyPresentationExitRules(Package& package) override;
  void showCursor() override { cursor_.SetCursorVisible(true); }

  // The title, as the application and the main window show it.
  const std::string& title() const { return title_; }
  // The main window's colour: `BackgroundColor` after the random choice.
  QColor windowColor() const { return windowColor_; }

 private:
  RegistryStore& store_;
  PanelModel& panel_;
  CursorSwitch& cursor_;
  int monitorCount_;
  bool presentation_;
  std::string title_ = kDefaultApplicationTitle;
  QColor windowColor_ = Qt::black;
};

}  // namespace lumagrove
