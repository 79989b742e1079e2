#include "wayland_idle.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle_clock.h"
#include "log.h"

namespace session::daemon {

void disconnect_display(wl_display *display) { wl_display_disconnect(display); }
void destroy_registry(wl_registry *registry) { wl_registry_destroy(registry); }
void destroy_seat(wl_seat *seat) { wl_seat_destroy(seat); }
void destroy_notifier(ext_idle_notifier_v1 *notifier) { ext_idle_notifier_v1_destroy(notifier); }
void destroy_notification(ext_idle_notification_v1 *notification) { ext_idle_notification_v1_destroy(notification); }

base::Result<std::unique_ptr<WaylandIdle>> WaylandIdle::open() {
  const char *name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return base::Error{"no Wayland display: WAYLAND_DISPLAY is not set"};
  auto idle = std::make_unique<WaylandIdle>();
  idle->name_ = name;
  idle->display_.reset(wl_display_connect(nullptr));
  if (!idle->display_) return base::Error{std::string("cannot reach the Wayland display ") + name};
  static const wl_registry_listener listener = {
      .global = [](void *data, wl_registry *, uint32_t global, const char *interface,
                   uint32_t) { static_cast<WaylandIdle *>(data)->on_global(global, interface); },
      .global_remove = [](void *data, wl_registry *,
                          uint32_t global) { static_cast<WaylandIdle *>(data)->on_global_remove(global); },
  };
  idle->registry_.reset(wl_display_get_registry(idle->display_.get()));
  wl_registry_add_listener(idle->registry_.get(), &listener, idle.get());
  if (wl_display_roundtrip(idle->display_.get()) < 0)
    return base::Error{std::string("the Wayland display ") + name + " went away while it was asked what it offers"};
  if (!idle->notifier_)
    return base::Error{std::string("the Wayland compositor of ") + name +
                       " offers no idle notification (ext-idle-notify-v1)"};
  if (!idle->seat_) return base::Error{std::string("the Wayland compositor of ") + name + " has no seat"};
  return idle;
}

void WaylandIdle::on_global(uint32_t name, const char *interface) {
  wl_registry *registry = registry_.get();
  // Version 1 of each is all the daemon asks: the notifier's first
  // request is the one that honours other clients' inhibitors.
  if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && !notifier_) {
    notifier_.reset(
        static_cast<ext_idle_notifier_v1 *>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1)));
    make_notification();
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
    // The first seat is the user's; one that comes after a seat went away
    // takes its place.
    seat_.reset(static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1)));
    seat_name_ = name;
    make_notification();
  }
}

void WaylandIdle::on_global_remove(uint32_t name) {
  if (!seat_ || name != seat_name_) return;
  notification_.reset();
  seat_.reset();
  idled_at_.reset();
  log_line("the Wayland seat went away; the saver waits for another to start on idle");
}

void WaylandIdle::make_notification() {
  static const ext_idle_notification_v1_listener listener = {
      .idled = [](void *data,
                  ext_idle_notification_v1 *) { static_cast<WaylandIdle *>(data)->idled_at_ = monotonic_ms(); },
      .resumed = [](void *data, ext_idle_notification_v1 *) { static_cast<WaylandIdle *>(data)->idled_at_.reset(); },
  };
  notification_.reset();
  idled_at_.reset();
  if (!notifier_ || !seat_ || timeout_ms_ == 0) return;
  notification_.reset(ext_idle_notifier_v1_get_idle_notification(notifier_.get(), timeout_ms_, seat_.get()));
  ext_idle_notification_v1_add_listener(notification_.get(), &listener, this);
  flush();
}

bool WaylandIdle::flush() {
  // A full socket is written at the next drain; only a broken one is lost.
  return wl_display_flush(display_.get()) >= 0 || errno == EAGAIN;
}

int WaylandIdle::fd() const { return wl_display_get_fd(display_.get()); }

bool WaylandIdle::drain() {
  wl_display *display = display_.get();
  bool alive = true;
  while (alive && wl_display_prepare_read(display) != 0) alive = wl_display_dispatch_pending(display) >= 0;
  // Reads only what is there: the loop's poll said the socket is ready.
  if (alive) alive = wl_display_read_events(display) >= 0;
  if (alive) alive = wl_display_dispatch_pending(display) >= 0 && flush();
  if (!alive) log_line("the Wayland display went away; stopping");
  return alive;
}

uint64_t WaylandIdle::idle_ms() {
  if (!idled_at_) return 0;
  return timeout_ms_ + (monotonic_ms() - *idled_at_);
}

void WaylandIdle::reset() { make_notification(); }

void WaylandIdle::set_timeout(uint32_t ms) {
  if (ms == timeout_ms_) return;
  timeout_ms_ = ms;
  make_notification();
}

}  // namespace session::daemon
