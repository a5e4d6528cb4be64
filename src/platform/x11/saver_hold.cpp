// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/saver_hold.h"

// Qt's headers must come before Xlib's macros.
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace lumagrove {
namespace {

// Holds off other screen savers for the object's lifetime in two independent ways: the X server's
// saver is suspended through its extension, and the desktop's is inhibited over D-Bus. Either may
// be unavailable without stopping the other. display_ and cookie_ record what succeeded, and the
// destructor releases just that.
constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr int kBusTimeoutMs = 2000;

}  // namespace

OtherSaversHeldOff::OtherSaversHeldOff(const std::string& application) {
  if (Display* display = XOpenDisplay(nullptr)) {
    int event = 0, error = 0;
    if (XScreenSaverQueryExtension(display, &event, &error)) {
      XScreenSaverSuspend(display, True);
      // Xlib buffers requests, and this connection is not used again before the destructor, so the
      // suspension has to be flushed out now.
      XFlush(display);
      // The connection stays open because the server ends a suspension when the client that asked
      // for it disconnects.
      display_ = display;
    } else {
      XCloseDisplay(display);
    }
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusInterface saver(kService, kPath, kService, bus);
    saver.setTimeout(kBusTimeoutMs);
    if (saver.isValid()) {
      QDBusReply<uint32_t> reply =
          saver.call("Inhibit", QString::fromStdString(application), QStringLiteral("Showing a screen saver"));
      if (reply.isValid()) cookie_ = reply.value();
    }
  }
}

OtherSaversHeldOff::~OtherSaversHeldOff() {
  // The cookie comes only from a valid reply, and 0 stands for no hold to release.
  if (cookie_ != 0) {
    QDBusInterface saver(kService, kPath, kService, QDBusConnection::sessionBus());
    saver.setTimeout(kBusTimeoutMs);
    saver.call("UnInhibit", cookie_);
  }
  if (auto* display = static_cast<Display*>(display_)) {
    XScreenSaverSuspend(display, False);
    XCloseDisplay(display);
  }
}

}  // namespace lumagrove
