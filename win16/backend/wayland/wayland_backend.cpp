#include "backend/wayland/wayland_backend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace win16::backend {

namespace {

template <typename T>
T *bind(wl_registry *registry, uint32_t name, const wl_interface *interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

Result<std::unique_ptr<WaylandBackend>> WaylandBackend::start() {
  std::unique_ptr<WaylandBackend> made(new WaylandBackend());
  made->start_ms_ = made->host_time_.precise_ms();
  const char *socket = std::getenv("WAYLAND_DISPLAY");
  const std::string where = socket && *socket ? std::string(" ") + socket : std::string();
  made->display_.reset(wl_display_connect(nullptr));
  if (!made->display_) return Error{"cannot open the Wayland display" + where + ": " + std::strerror(errno)};
  if (!made->connect())
    return Error{"the Wayland display" + where +
                 " offers no shell windows, shared memory or seat (wl_compositor 4, wl_shm, xdg_wm_base, wl_seat)"};
  made->wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (made->wake_fd_ < 0) return Error{std::string("no eventfd: ") + std::strerror(errno)};
  return made;
}

bool WaylandBackend::connect() {
  static constexpr wl_registry_listener kRegistry = {global_added, global_removed};
  static constexpr xdg_wm_base_listener kWmBase = {
      [](void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
  registry_.reset(wl_display_get_registry(display_.get()));
  if (!registry_) return false;
  wl_registry_add_listener(registry_.get(), &kRegistry, this);
  // The globals, then what binding them sent (the outputs, the seat's
  // abilities, the keymap).
  if (wl_display_roundtrip(display_.get()) < 0 || !globals_.enough()) return false;
  xdg_wm_base_add_listener(globals_.wm_base.get(), &kWmBase, this);
  if (wl_display_roundtrip(display_.get()) < 0 || wl_display_roundtrip(display_.get()) < 0) return false;
  return true;
}

void WaylandBackend::global_added(void *data, wl_registry *registry, uint32_t name, const char *interface,
                                  uint32_t version) {
  auto *self = static_cast<WaylandBackend *>(data);
  WaylandGlobals &g = self->globals_;
  const std::string_view what = interface;
  // damage_buffer came with version 4 of the compositor.
  if (what == wl_compositor_interface.name && version >= 4 && !g.compositor)
    g.compositor.reset(bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4));
  else if (what == wl_shm_interface.name && !g.shm)
    g.shm.reset(bind<wl_shm>(registry, name, &wl_shm_interface, version, 1));
  else if (what == xdg_wm_base_interface.name && !g.wm_base)
    g.wm_base.reset(bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2));
  else if (what == wl_seat_interface.name && !g.seat) {
    g.seat.reset(bind<wl_seat>(registry, name, &wl_seat_interface, version, 5));
    static constexpr wl_seat_listener kSeat = {
        [](void *backend, wl_seat *, uint32_t capabilities) {
          static_cast<WaylandBackend *>(backend)->seat_capabilities(capabilities);
        },
        [](void *, wl_seat *, const char *) {}};
    wl_seat_add_listener(g.seat.get(), &kSeat, self);
  } else if (what == wl_output_interface.name)
    self->add_output(name, version);
  else if (what == zxdg_output_manager_v1_interface.name && !g.output_manager) {
    g.output_manager.reset(bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3));
    for (auto &o : self->outputs_) self->listen_to_xdg_output(*o);
  } else if (what == ext_session_lock_manager_v1_interface.name && !g.lock_manager)
    g.lock_manager.reset(
        bind<ext_session_lock_manager_v1>(registry, name, &ext_session_lock_manager_v1_interface, version, 1));
  else if (what == zxdg_decoration_manager_v1_interface.name && !g.decoration_manager)
    g.decoration_manager.reset(
        bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1));
}

void WaylandBackend::global_removed(void *data, wl_registry *, uint32_t name) {
  auto *self = static_cast<WaylandBackend *>(data);
  const auto gone =
      std::remove_if(self->outputs_.begin(), self->outputs_.end(), [&](const auto &o) { return o->global == name; });
  if (gone == self->outputs_.end()) return;
  self->outputs_.erase(gone, self->outputs_.end());
  // Its views go at the next present; none is drawn meanwhile.
  for (auto &v : self->screen_views_)
    if (v->output == name) v->configured = false;
  self->push({InputEvent::Type::DisplaysChanged});
}

WaylandBackend::~WaylandBackend() {
  // A lock still held is not let go: the requests that destroy the objects
  // are never sent (the connection closes without a flush), and the
  // compositor keeps a session locked whose locker went without unlocking.
  window_views_.clear();
  screen_views_.clear();
  if (wake_fd_ >= 0) close(wake_fd_);
}

void WaylandBackend::trace(std::string_view event, std::string_view detail) {
  if (host_) host_->trace(event, detail);
}

uint64_t WaylandBackend::now_ms() { return clock_.now_ms() - start_ms_; }

void WaylandBackend::connection_lost() {
  const int error = wl_display_get_error(display_.get());
  trace("display lost", std::string(std::strerror(error ? error : EPIPE)) +
                            (lock_state_ == LockState::Locked ? ": the session stays locked" : ""));
  // No request more, no destructor that would send one: the compositor
  // sees the locker go without unlocking.
  std::_Exit(1);
}

void WaylandBackend::read_display(int timeout_ms) {
  // The guardian's beat comes from the loop: a player stuck in a call
  // stops it, and the guardian starts the program again.
  if (guardian_) guardian_->beat(now_ms());
  wl_display *d = display_.get();
  while (wl_display_prepare_read(d) != 0)
    if (wl_display_dispatch_pending(d) < 0) connection_lost();
  if (wl_display_flush(d) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(d);
    connection_lost();
  }
  pollfd fds[2] = {{wl_display_get_fd(d), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
    if (wl_display_read_events(d) < 0) connection_lost();
  } else {
    wl_display_cancel_read(d);
  }
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(wake_fd_, &count, sizeof count);
  }
  if (wl_display_dispatch_pending(d) < 0) connection_lost();
  wl_display_flush(d);
}

bool WaylandBackend::poll(InputEvent &event) {
  if (events_.empty()) {
    // A program may peek thousands of times a tick; asking the compositor
    // once a millisecond is as quick for a person and far cheaper.
    const uint64_t now = now_ms();
    if (now != last_read_ms_) {
      last_read_ms_ = now;
      read_display(0);
      repeat_keys();
      ask_lock_again_if_due();
    }
  }
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void WaylandBackend::wait(std::optional<uint64_t> deadline_ms) {
  if (!events_.empty()) return;
  last_read_ms_ = UINT64_MAX;
  // A held key's next stroke ends the wait as input does.
  if (repeat_key_) deadline_ms = deadline_ms ? std::min(*deadline_ms, repeat_due_) : repeat_due_;
  if (lock_again_at_ && !lock_again_)
    deadline_ms = deadline_ms ? std::min(*deadline_ms, *lock_again_at_) : *lock_again_at_;
  int timeout = -1;
  if (guardian_) guardian_->beat(now_ms());
  if (guardian_ && guardian_->next_beat_ms()) {
    const uint64_t beat = *guardian_->next_beat_ms();
    deadline_ms = deadline_ms ? std::min(*deadline_ms, beat) : beat;
  }
  if (deadline_ms) {
    // The wait is measured on the precise clock.
    clock_.forget();
    const uint64_t now = now_ms();
    if (*deadline_ms <= now) {
      repeat_keys();
      ask_lock_again_if_due();
      return;
    }
    // Rounded up: a wait that ends early only comes round again.
    timeout = static_cast<int>(std::min<uint64_t>(*deadline_ms - now, 1u << 30));
  }
  read_display(timeout);
  // Whoever waited looks at the time again at once.
  clock_.forget();
  repeat_keys();
  ask_lock_again_if_due();
}

void WaylandBackend::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof one);
}

}  // namespace win16::backend
