// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt application the drawing commands need: the engine's transitions
// serve their worker through its events; offscreen, no display needed.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace lumagrove::lumapack {

// A new offscreen application, or none when one exists already.
std::unique_ptr<QGuiApplication> applicationIfNone();

}  // namespace lumagrove::lumapack
