// SPDX-License-Identifier: GPL-3.0-or-later
// The question for the user's password before the show ends: a small dialog
// over the show that takes the keyboard while it is up. A refused or
// cancelled password, or none given within `timeoutMs`, lets the show go on.
#pragma once

#include <QWidget>

#include "platform/password_check.h"

namespace lumagrove {

inline constexpr int kPasswordTimeoutMs = 30000;

bool AskPassword(QWidget* over, const QString& title, PasswordCheck& check, int timeoutMs = kPasswordTimeoutMs);

}  // namespace lumagrove
