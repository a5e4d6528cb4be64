// SPDX-License-Identifier: GPL-3.0-or-later
// While alive, holds off the Wayland compositor's idle actions (its locker,
// saver or screen blanking) as long as `window` shows: the idle-inhibit
// protocol on the window's surface. Does nothing when the window is not a
// Wayland one or the compositor has no such protocol.
#pragma once

class QWindow;
struct wl_display;
struct wl_event_queue;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

namespace lumagrove {

class IdleInhibition {
 public:
  explicit IdleInhibition(QWindow& window);
  ~IdleInhibition();
  IdleInhibition(const IdleInhibition&) = delete;
  IdleInhibition& operator=(const IdleInhibition&) = delete;

  bool holding() const { return inhibitor_ != nullptr; }

 private:
  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;  // ours, apart from Qt's: the registry is read on it
  zwp_idle_inhibit_manager_v1* manager_ = nullptr;
  zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
};

}  // namespace lumagrove
