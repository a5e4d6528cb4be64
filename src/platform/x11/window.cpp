// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/x11_window.h"

namespace lumagrove {

namespace {

// Asks the X server about windows by id, over one xcb connection that is opened at the first
// question and shared by the later ones. A failed attempt is remembered as null, so it is not
// repeated, and the queries then give their empty answers. Even a failed connection must go
// through xcb_disconnect, since xcb_connect returns an object in that case too.
xcb_connection_t* connection() {
  static xcb_connection_t* connection = [] {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return static_cast<xcb_connection_t*>(nullptr);
    }
    return c;
  }();
  return connection;
}

}  // namespace

bool x11WindowExists(uint32_t id) {
  xcb_connection_t* connection = lumagrove::connection();
  if (!connection) return false;
  xcb_generic_error_t* error = nullptr;
  auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), &error);
  // For a window that is gone the server sends an error in place of a reply. The caller owns
  // whichever arrives, and free accepts the null one.
  std::free(error);
  bool exists = reply != nullptr;
  std::free(reply);
  return exists;
}

uint32_t x11RootWindow() {
  xcb_connection_t* connection = lumagrove::connection();
  if (!connection) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen ? screen->root : 0;
}

X11Area x11WindowArea(uint32_t id) {
  xcb_connection_t* connection = lumagrove::connection();
  if (!connection) return {};
  auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  if (!geometry) return {};
  X11Area area{0, 0, geometry->width, geometry->height};
  // Geometry gives a position relative to the parent, so the window's own corner is translated to
  // the root instead: at (10, 20) in a parent at (100, 50), borders aside, it lies at (110, 70).
  // If the window vanishes between the two requests, its size is still returned, with position (0,
  // 0).
  auto* place = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr);
  if (place) {
    area.x = place->dst_x;
    area.y = place->dst_y;
  }
  std::free(place);
  std::free(geometry);
  return area;
}

}  // namespace lumagrove
