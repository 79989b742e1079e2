// A Wayland compositor's idle notification (ext-idle-notify-v1): the
// compositor says when the seat has had no input for the timeout, and when
// input came again. It keeps other clients' idle inhibitors (a film player
// that keeps the screen awake) itself: while one is active, it says nothing.
//
// So the idle time is known only from the timeout on: before the
// compositor says so it counts as none, and the daemon looks again once a
// timeout later at the latest. A new timeout counts from the moment it is
// set, as the compositor starts the notification's time then.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "idle_source.h"
#include "wayland_object.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

namespace session::daemon {

void disconnect_display(wl_display *display);
void destroy_registry(wl_registry *registry);
void destroy_seat(wl_seat *seat);
void destroy_notifier(ext_idle_notifier_v1 *notifier);
void destroy_notification(ext_idle_notification_v1 *notification);

class WaylandIdle : public IdleSource {
 public:
  // The compositor named by $WAYLAND_DISPLAY, which must offer a seat and
  // the idle notifier.
  static base::Result<std::unique_ptr<WaylandIdle>> open();
  WaylandIdle() = default;
  ~WaylandIdle() override = default;
  WaylandIdle(const WaylandIdle &) = delete;
  WaylandIdle &operator=(const WaylandIdle &) = delete;

  int fd() const override;
  bool drain() override;
  uint64_t idle_ms() override;
  // No client can tell the compositor of input: the notification is made
  // anew, which starts its time again.
  void reset() override;
  void set_timeout(uint32_t ms) override;
  std::string where() const override { return "the Wayland compositor of " + name_ + " (ext-idle-notify-v1)"; }

 private:
  void on_global(uint32_t name, const char *interface);
  void on_global_remove(uint32_t name);
  void make_notification();
  bool flush();

  // Declared in the order they are made: each goes before what it stands on.
  WaylandObject<wl_display, disconnect_display> display_;
  WaylandObject<wl_registry, destroy_registry> registry_;
  WaylandObject<wl_seat, destroy_seat> seat_;
  WaylandObject<ext_idle_notifier_v1, destroy_notifier> notifier_;
  WaylandObject<ext_idle_notification_v1, destroy_notification> notification_;
  std::string name_;
  uint32_t seat_name_ = 0;
  uint32_t timeout_ms_ = 0;
  // When the compositor said the seat had been idle for the timeout.
  std::optional<uint64_t> idled_at_;
};

}  // namespace session::daemon
