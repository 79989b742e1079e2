#include "idle_source.h"

#include <cstdlib>
#include <string>

#include "idle_clock.h"
#include "log.h"
#include "wayland_idle.h"

namespace session::daemon {

namespace {

bool set(const char *name) {
  const char *value = std::getenv(name);
  return value && *value;
}

}  // namespace

base::Result<std::unique_ptr<IdleSource>> open_idle_source() {
  // A Wayland session's Xwayland sets DISPLAY too, but its idle time sees
  // only the input of X clients: the compositor's is the one to ask.
  std::string wayland_error;
  if (set("WAYLAND_DISPLAY")) {
    auto wayland = WaylandIdle::open();
    if (wayland) return std::unique_ptr<IdleSource>(std::move(wayland.value()));
    wayland_error = wayland.error();
  }
  if (!set("DISPLAY")) {
    if (wayland_error.empty()) return base::Error{"no display to watch: neither WAYLAND_DISPLAY nor DISPLAY is set"};
    return base::Error{wayland_error + ", and DISPLAY is not set"};
  }
  auto x = IdleClock::open();
  if (!x) return base::Error{wayland_error.empty() ? x.error() : wayland_error + "; " + x.error()};
  // Xwayland counts only the input that goes to X programs.
  if (!wayland_error.empty())
    log_line(wayland_error +
             "; the idle time is the X display's, which on a Wayland desktop sees only the input of "
             "X programs");
  return std::unique_ptr<IdleSource>(std::move(x.value()));
}

}  // namespace session::daemon
