// The lock, on the screen's window: see x11_screen_lock.h.
#include <SDL2/SDL_syswm.h>

#include <cstring>

#include "backend/sdl/sdl_backend.h"

namespace win16::backend {

namespace {

std::pair<::Display *, ::Window> x11_of(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {nullptr, 0};
  return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

bool SdlBackend::on_x11() const {
  const char *driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

std::string_view SdlBackend::lock_guardian() const {
  // A window another program made is that program's to lock.
  return on_x11() && !guest_ ? "orvanta-guardian" : "";
}

void SdlBackend::lock_screen(bool on) {
  // A window another program made is that program's to lock (XScreenSaver
  // locks around its display modes); nothing to say on the screen then.
  if (guest_) return;
  if (!on_x11()) {
    unsupported_lock_ = on;
    return;
  }
  attach_lock(screen_.get());
  lock_.set_on(on, now_ms());
}

LockStatus SdlBackend::lock_status() const {
  if (guest_) return {};
  if (!on_x11()) {
    LockStatus s;
    s.on = unsupported_lock_;
    if (s.on) s.reason = "only an X11 desktop can be locked";
    return s;
  }
  return lock_.status();
}

void SdlBackend::attach_lock(HostWindow *screen) {
  auto [display, window] = x11_of(screen ? screen->window : nullptr);
  lock_.set_window(display, window);
}

void SdlBackend::tend_lock() {
  if (screen_lost_) {
    // Another client destroyed the screen's window: a new one, shown whole
    // at once, and locked again.
    screen_lost_ = false;
    if (screen_ && host_) {
      // SDL hides a window before destroying it and waits for the server
      // to say it is unmapped, which it never will of a window that is
      // gone: the answer is put in its way. A window SDL knows is hidden
      // leaves it unread, and SDL drops it as no window of its own.
      if (auto [display, window] = x11_of(screen_->window); display) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = window;
        unmapped.xunmap.window = window;
        XPutBackEvent(display, &unmapped);
      }
      host_->frame_buffer_going();
      screen_.reset();
      attach_lock(nullptr);
      // The new window is locked at once; the layer draws it whole at
      // its next frame.
      screen_window();
      push({InputEvent::Type::ScreenLost});
    }
  }
  if (lock_.tend(now_ms())) push({InputEvent::Type::LockChanged});
  if (lock_.guardian_lost()) {
    // Alone now, the screen keeps itself above other windows, as a saver
    // started without a guardian does.
    if (host_) host_->trace("lock guardian", "gone: the screen stays locked, unguarded");
    if (screen_) keep_above(*screen_);
  }
}

std::optional<uint64_t> SdlBackend::lock_due_ms() {
  if (screen_lost_) return now_ms();
  return lock_.next_due();
}

}  // namespace win16::backend
