// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/media_panel.h"

namespace lumagrove {

// Gives the panel a native window without making its ancestors native, keeps input away from it,
// and leaves it hidden until show().
QtMediaPanel::QtMediaPanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setEnabled(false);
  QWidget::hide();
}

}  // namespace lumagrove
