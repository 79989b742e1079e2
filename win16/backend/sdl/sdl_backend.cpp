#include "backend/sdl/sdl_backend.h"

#include "backend/sdl/host_scale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace win16::backend {

namespace {

// SDL takes a foreign window's size from a request whose failure it does
// not check, so an id that names no window would get a size of whatever
// was in memory: the server is asked first, on a connection of its own.
bool can_draw_in(unsigned long id) {
  ::Display *display = XOpenDisplay(nullptr);
  if (!display) return false;
  XWindowAttributes attributes{};
  const bool found = XGetWindowAttributes(display, id, &attributes) != 0;
  XCloseDisplay(display);
  return found && attributes.c_class == InputOutput;
}

std::string_view env(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

// The scale the user or the desktop asks for; the X resources are read
// on the monitors' connection, already open (or, where RandR lists no
// monitors, on one of their own), as SDL's is not to be had before a
// window. A Wayland compositor enlarges a window by its output's scale
// itself, so there only the user's own word adds to it.
ScaleChoice host_scale(bool x11, ::Display *open) {
  if (!x11) return choose_scale({env("ORVANTA_SCALE"), {}, {}, {}});
  std::string resources;
  if (open) {
    resources = x_resources_of(open);
  } else if (::Display *display = XOpenDisplay(nullptr)) {
    resources = x_resources_of(display);
    XCloseDisplay(display);
  }
  return choose_scale({env("ORVANTA_SCALE"), env("GDK_SCALE"), env("QT_SCALE_FACTOR"), resources});
}

}  // namespace

Result<std::unique_ptr<SdlBackend>> SdlBackend::start() {
  // The layer catches the signals that end a process; the windows stay
  // when the last one closes, since a close is the program's to decide.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window surfaces are plain memory shown by the host: what is shown
  // is exactly what the layer composed, and no GPU context is made.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A setup dialog is no reason to keep the screen saver off, and the
  // saver itself lets the session blank and power down the monitor: SDL
  // would otherwise suspend the X screen saver and ask the session's
  // screen saver for an inhibitor as the video starts, whatever the
  // environment says.
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
  X11ScreenLock::catch_x_errors();
  // The desktop the environment names, and no other: left to itself SDL
  // falls back to a driver that shows nothing (offscreen, a console's
  // framebuffer) when the desktop's will not open, say a DISPLAY whose
  // server is gone, and the program would run unseen, a saver on no
  // screen. A driver the user names (SDL_VIDEODRIVER) is theirs to choose.
  const char *asked = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  const char *display = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  const bool on_x11 = display && *display;
  if (!chosen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, on_x11 || !(wayland && *wayland) ? "x11" : "wayland",
                            SDL_HINT_OVERRIDE);
  const std::string where = on_x11 ? std::string(" ") + display : wayland && *wayland ? std::string(" ") + wayland : "";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Error{"cannot open the display" + where + ": " + SDL_GetError()};
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && driver != "x11" && driver != "wayland") {
    SDL_Quit();
    return Error{"cannot open the display" + where + ": no X11 or Wayland server answers there"};
  }
  std::unique_ptr<SdlBackend> made(new SdlBackend());
  const ScaleChoice scale = host_scale(driver == "x11", made->monitors_.connection());
  made->scale_ = scale.scale;
  made->scale_from_ = scale.from;
  made->cursors_.set_scale(scale.scale);
  made->start_ticks_ = SDL_GetTicks64();
  made->wake_event_ = SDL_RegisterEvents(1);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_StartTextInput();
  if (const char *guest = std::getenv("ORVANTA_SDL_WINDOW"); guest && *guest) {
    char *end = nullptr;
    unsigned long id = std::strtoul(guest, &end, 0);
    if (id == 0 || *end != '\0') return Error{std::string("ORVANTA_SDL_WINDOW is no window id: ") + guest};
    if (!can_draw_in(id)) return Error{std::string("no window to draw in: ") + guest};
    auto host = std::make_unique<HostWindow>();
    host->window = SDL_CreateWindowFrom(reinterpret_cast<const void *>(static_cast<uintptr_t>(id)));
    if (!host->window) return Error{std::string("cannot draw in window ") + guest + ": " + SDL_GetError()};
    int w = 0, h = 0;
    SDL_GetWindowSize(host->window, &w, &h);
    host->bounds = {0, 0, std::max(1, w / made->scale_), std::max(1, h / made->scale_)};
    host->scale = made->scale_;
    made->screen_ = std::move(host);
    made->guest_ = true;
  }
  return made;
}

SdlBackend::~SdlBackend() {
  // A lock still on when the program ends is the guardian's to keep: no
  // ungrab, and no request on a connection SDL is about to close.
  lock_.abandon();
  sound_.close();
  cursors_.clear();
  windows_.clear();
  screen_.reset();
  SDL_Quit();
}

void SdlBackend::attach(Host &host) {
  host_ = &host;
  sound_.attach(host);
  host.trace("display scale",
             "factor " + std::to_string(scale_) + (scale_from_.empty() ? std::string() : ", from " + scale_from_));
}

SdlBackend::HostWindow::~HostWindow() {
  if (window) SDL_DestroyWindow(window);
}

uint64_t SdlBackend::now_ms() { return clock_.now_ms() - start_ticks_; }

bool SdlBackend::poll(InputEvent &event) {
  if (events_.empty()) {
    // A program may peek thousands of times a tick; asking the host once
    // a millisecond is as quick for a person and far cheaper. The time is
    // the layer's clock's, which reads the host's precise clock only once
    // its coarse one has moved.
    const uint64_t now = clock_.now_ms();
    if (now != last_pump_) {
      last_pump_ = now;
      pump_sdl();
      tend_lock();
    }
  }
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  if (text_target_) text_target_ = *text_target_ ? std::optional<size_t>(*text_target_ - 1) : std::nullopt;
  return true;
}

void SdlBackend::wait(std::optional<uint64_t> deadline_ms) {
  if (!events_.empty()) return;
  // What woke the wait is taken at the next poll.
  last_pump_ = 0;
  // The lock's beat and checks come from the loop, so a wait ends for them.
  if (auto due = lock_due_ms()) deadline_ms = deadline_ms ? std::min(*deadline_ms, *due) : *due;
  // A change of RandR's monitors ends the wait as SDL's own events do.
  listen_for_monitors();
  if (!deadline_ms) {
    SDL_WaitEvent(nullptr);
    clock_.forget();
    return;
  }
  // The wait is measured on the precise clock, and whoever waited looks at
  // the time again at once when it ends.
  clock_.forget();
  const uint64_t now = now_ms();
  if (*deadline_ms <= now) return;
  const uint64_t left = std::min<uint64_t>(*deadline_ms - now, 1u << 30);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
  clock_.forget();
}

void SdlBackend::wake() {
  SDL_Event e{};
  e.type = wake_event_;
  SDL_PushEvent(&e);
}

std::pair<int, int> SdlBackend::pointer() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const Area host = host_bounds();
  return {to_layer(x - host.x), to_layer(y - host.y)};
}

void SdlBackend::warp_cursor(int x, int y) {
  const Area host = host_bounds();
  SDL_WarpMouseGlobal(host.x + to_host(x), host.y + to_host(y));
}

}  // namespace win16::backend
