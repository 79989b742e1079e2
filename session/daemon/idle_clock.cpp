#include "idle_clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>

#include <cstdlib>
#include <ctime>

#include "log.h"

namespace session::daemon {

namespace {

// Xlib calls this when the server is gone and ends the process when it
// returns; the daemon has nothing left to watch then.
int on_connection_lost(Display *) {
  log_line("the X display went away; stopping");
  std::_Exit(0);
}

}  // namespace

base::Result<std::unique_ptr<IdleClock>> IdleClock::open() {
  const char *name = std::getenv("DISPLAY");
  if (!name || !*name) return base::Error{"no X display: DISPLAY is not set"};
  Display *d = XOpenDisplay(name);
  if (!d) return base::Error{std::string("cannot open the X display ") + name};
  int event_base = 0, error_base = 0;
  if (!XScreenSaverQueryExtension(d, &event_base, &error_base)) {
    XCloseDisplay(d);
    return base::Error{std::string("the X display ") + name + " has no screen-saver extension to tell the idle time"};
  }
  XSetIOErrorHandler(on_connection_lost);
  return std::make_unique<IdleClock>(d, name);
}

IdleClock::~IdleClock() { XCloseDisplay(display_); }

int IdleClock::fd() const { return ConnectionNumber(display_); }

bool IdleClock::drain() {
  // The daemon asks for no events; whatever comes is dropped. XPending
  // reads the socket, and finds out when the server is gone.
  while (XPending(display_)) {
    XEvent ev;
    XNextEvent(display_, &ev);
  }
  return true;
}

uint64_t IdleClock::idle_ms() {
  XScreenSaverInfo info{};
  if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) return 0;
  return info.idle;
}

void IdleClock::reset() {
  XResetScreenSaver(display_);
  XFlush(display_);
}

uint64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1'000'000;
}

}  // namespace session::daemon
