// SPDX-License-Identifier: GPL-3.0-or-later
// Setting the captions of a window's controls by their names: buttons, check
// boxes, labels, group boxes, the pages of a tab control, and the window's
// own caption.
#pragma once

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace lumagrove {

// (control name, text) pairs; an empty name is `form`'s own caption. A name
// that no control of `form` carries is passed over.
void setControlCaptions(QWidget& form, const std::vector<std::pair<std::string, std::string>>& captions);

}  // namespace lumagrove
