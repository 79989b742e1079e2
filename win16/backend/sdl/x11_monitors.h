// The monitors as an X server's RandR 1.5 lists them, the primary marked,
// asked for on a connection of their own: what a desktop has set up as
// monitors (xrandr --setmonitor among them, which SDL, reading outputs and
// CRTCs, does not see), and a change of them or of the screen's size.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "backend/backend.h"

namespace win16::backend {

class X11Monitors {
 public:
  // Opens the connection when DISPLAY names a server with RandR 1.5;
  // otherwise list() is empty and changed() never true.
  X11Monitors();
  ~X11Monitors();
  X11Monitors(const X11Monitors &) = delete;
  X11Monitors &operator=(const X11Monitors &) = delete;

  bool active() const { return connection_ != nullptr; }
  // The own connection while active(), for what others ask of the server
  // that needs no events (the X resources at the start): one connection
  // fewer to open. Null when not active.
  ::Display *connection() const { return connection_; }
  // In the root window's coordinates, as last asked of the server (at the
  // start and after each change); empty when it lists none.
  const std::vector<Display> &list() const { return list_; }
  // Whether the server said the screen or its monitors changed since the
  // last call, and if so asks for them again. Cheap when nothing came in:
  // it reads only what the connection already holds.
  bool changed();

  // From now on the changes are told on `display` (SDL's connection, whose
  // events end SDL's wait) instead of on the own one, which no wait
  // watches. What that client already selects on the root window stays
  // selected. The connection must outlive the calls to heard().
  void listen_on(::Display *display);
  bool listening() const { return listened_ != nullptr; }
  // An event read on the connection listened on: true when it tells of a
  // change, which the next changed() then asks for.
  bool heard(const XEvent &e);

 private:
  void ask();
  bool tells_change(const XEvent &e, ::Window root) const;

  ::Display *connection_ = nullptr;
  int event_base_ = 0;
  ::Display *listened_ = nullptr;
  ::Window listened_root_ = 0;
  bool told_ = false;  // heard() saw a change not yet asked for
  std::vector<Display> list_;
};

}  // namespace win16::backend
