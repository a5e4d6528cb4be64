// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/plugin_folders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace lumagrove {

// Qt adds the program's folder to its library paths when the application
// object is made, after any list set before it. What it keeps of such a
// list is the removal of a path it had found before the object existed,
// QT_PLUGIN_PATH's among them: so the folder is named there while the list
// is read, removed from the list, and the variable given back at once. The
// end-to-end test of planted plug-ins watches that this holds.
void KeepQtPluginsOutOfTheProgramFolder() {
  const QString programFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).canonicalPath();
  if (programFolder.isEmpty()) return;
  const bool userSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  const QByteArray userPaths = qgetenv("QT_PLUGIN_PATH");
  qputenv("QT_PLUGIN_PATH", programFolder.toLocal8Bit() + (userPaths.isEmpty() ? "" : ":" + userPaths));
  QStringList paths = QCoreApplication::libraryPaths();
  paths.removeAll(programFolder);
  QCoreApplication::setLibraryPaths(paths);
  if (userSet) {
    qputenv("QT_PLUGIN_PATH", userPaths);
  } else {
    qunsetenv("QT_PLUGIN_PATH");
  }
}

}  // namespace lumagrove
