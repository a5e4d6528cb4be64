// SPDX-License-Identifier: GPL-3.0-or-later
// Qt looks for plug-ins (platforms, styles, image formats, input methods)
// and for a qt.conf in the program's own folder too. A screen saver is a
// copy of the engine and may lie in a folder others can write to: its Qt
// takes plug-ins only from Qt's own folders (and QT_PLUGIN_PATH, the user's
// own choice), and its qt.conf is compiled in (see qt.conf.in).
#pragma once

namespace lumagrove {

// Called before the application object is made, since that object loads
// the platform plug-in: the program's folder never becomes one of Qt's
// library paths.
void KeepQtPluginsOutOfTheProgramFolder();

}  // namespace lumagrove
