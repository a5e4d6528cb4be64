#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/x11_window.h"

namespace lumagrove {

bool x11WindowExists(uint32_t id) {
  static xcb_connection_t* connection = [] {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return static_cast<xcb_connection_t*>(nullptr);
    }
    return c;
  }();
  if (!connection) return false;
  xcb_generic_error_t* error = nullptr;
  auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), &error);
  std::free(error);
  bool exists = reply != nullptr;
  std::free(reply);
  return exists;
}

}  // namespace lumagrove
