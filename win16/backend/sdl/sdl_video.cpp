// Displays and presenting: the screen window of a screen saver, or a host
// window for each of the layer's top-level windows.
#include <SDL2/SDL_syswm.h>

#include <algorithm>

#include "backend/sdl/pixel_scale.h"
#include "backend/sdl/sdl_backend.h"

namespace win16::backend {

namespace {

Area intersect(const Area &a, const Area &b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<Display> SdlBackend::host_displays() const {
  std::vector<Display> sdl;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    Display d;
    d.bounds = {r.x, r.y, r.w, r.h};
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(i, &mode) == 0 && mode.refresh_rate > 0) d.refresh_hz = mode.refresh_rate;
    // SDL's first display is the one at the host's origin: the primary.
    d.primary = i == 0;
    sdl.push_back(d);
  }
  std::vector<Display> randr = monitors_.list();  // a copy: refresh rates go in
  if (randr.empty()) return sdl;
  // RandR knows the monitors and the primary; SDL the refresh rates.
  for (Display &m : randr)
    for (const Display &d : sdl)
      if (d.bounds.x == m.bounds.x && d.bounds.y == m.bounds.y) m.refresh_hz = d.refresh_hz;
  return randr;
}

Area SdlBackend::host_bounds() const {
  if (guest_) return {0, 0, to_host(screen_->bounds.width), to_host(screen_->bounds.height)};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Display &d : host_displays()) {
    const Area &r = d.bounds;
    if (!any) {
      x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
      any = true;
    }
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
  }
  if (!any) return {0, 0, 1024, 768};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Display> SdlBackend::displays() const {
  if (guest_) return {{screen_->bounds, 60, true}};
  const Area all = host_bounds();
  std::vector<Display> out = host_displays();
  for (Display &d : out)
    d.bounds = backend::to_layer({d.bounds.x - all.x, d.bounds.y - all.y, d.bounds.width, d.bounds.height}, scale_);
  std::erase_if(out, [](const Display &d) { return d.bounds.width <= 0 || d.bounds.height <= 0; });
  if (out.empty()) out.push_back({{0, 0, to_layer(all.width), to_layer(all.height)}, 60, true});
  return out;
}

bool SdlBackend::shows_screen(std::span<const Surface> windows) const {
  // A guest window shows everything the layer draws.
  return guest_ || std::any_of(windows.begin(), windows.end(), [](const Surface &s) { return s.covers_screen; });
}

PixelBuffer SdlBackend::begin_frame(ScreenSize size, std::span<const Surface> windows) {
  if (!shows_screen(windows)) {
    // Each window shows its own pixels: no screen is composed.
    frame_ = {};
    return {};
  }
  HostWindow *screen = screen_window();
  SDL_Surface *surface = screen ? SDL_GetWindowSurface(screen->window) : nullptr;
  // The layer writes straight into the window's surface when its pixels
  // are the layer's: 32-bit xRGB, one to one, the whole screen.
  const bool direct =
      surface && screen->scale == 1 && surface->format->BytesPerPixel == 4 &&
      (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888) &&
      surface->w >= size.width && surface->h >= size.height;
  if (direct) {
    frame_ = {};
    frame_.direct = true;
    // SDL keeps the surface until the window is resized or destroyed: a
    // resize makes the next one here, and a window destroyed under the
    // layer is announced to it first.
    return {static_cast<uint32_t *>(surface->pixels), size.width, size.height, surface->pitch / 4, screen->fresh, true};
  }
  // Else a buffer of the layer's pixels, converted or enlarged from at
  // each present.
  const int width = std::max(0, size.width), height = std::max(0, size.height);
  const bool remade = frame_.direct || frame_.width != width || frame_.height != height;
  if (remade) {
    frame_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    frame_.width = width;
    frame_.height = height;
    frame_.direct = false;
  }
  return {frame_.pixels.data(), width, height, width, remade, true};
}

void SdlBackend::present(std::span<const Area> damage, std::span<const Surface> windows) {
  if (shows_screen(windows)) {
    if (!guest_) windows_.clear();
    show_frame(damage);
    return;
  }
  if (screen_) {
    screen_.reset();
    attach_lock(nullptr);
  }
  show_windows(windows, damage);
}

SdlBackend::HostWindow *SdlBackend::screen_window() {
  const Area host = host_bounds();
  if (!screen_) {
    auto made = std::make_unique<HostWindow>();
    // The union of the monitors as the size: without a window manager a
    // full-screen-desktop request gives a window of one pixel.
    // A locked screen is no window manager's to move, hide or close.
    const bool locked = lock_.status().on;
    if (locked) SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    made->window = SDL_CreateWindow(
        "", host.x, host.y, host.width, host.height,
        SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_INPUT_FOCUS);
    if (locked) SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    if (!made->window) return nullptr;
    made->bounds = {0, 0, to_layer(host.width), to_layer(host.height)};
    made->scale = scale_;
    screen_ = std::move(made);
    // Under the guardian the guardian keeps the stacking: two clients
    // raising windows over each other's would never settle.
    if (!(locked && lock_.under_guardian())) keep_above(*screen_);
    SDL_RaiseWindow(screen_->window);
    SDL_SetWindowInputFocus(screen_->window);
    if (!guest_) {
      attach_lock(screen_.get());
      tend_lock();
    }
  }
  // The layer's screen keeps the size a guest window had at the start.
  if (guest_) return screen_.get();
  if (const Area now{0, 0, to_layer(host.width), to_layer(host.height)}; !(screen_->bounds == now)) {
    // A monitor came or went: the window covers the new union.
    SDL_SetWindowPosition(screen_->window, host.x, host.y);
    SDL_SetWindowSize(screen_->window, host.width, host.height);
    screen_->bounds = now;
    screen_->fresh = true;
  }
  return screen_.get();
}

void SdlBackend::show_frame(std::span<const Area> damage) {
  if (!screen_) return;
  HostWindow &screen = *screen_;
  if (!frame_.direct) {
    copy_to(screen, frame_.pixels.data(), frame_.width, {0, 0, frame_.width, frame_.height}, damage);
    return;
  }
  // The layer wrote the surface itself: only shown here.
  SDL_Surface *surface = SDL_GetWindowSurface(screen.window);
  if (!surface) return;
  if (screen.fresh) {
    screen.fresh = false;
    SDL_UpdateWindowSurface(screen.window);
    return;
  }
  std::vector<SDL_Rect> rects;
  rects.reserve(damage.size());
  for (const Area &d : damage) {
    const Area a = intersect(d, {0, 0, surface->w, surface->h});
    if (a.width > 0) rects.push_back({a.x, a.y, a.width, a.height});
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(screen.window, rects.data(), static_cast<int>(rects.size()));
}

void SdlBackend::show_windows(std::span<const Surface> windows, std::span<const Area> damage) {
  // Windows the layer no longer shows go.
  for (auto it = windows_.begin(); it != windows_.end();) {
    const bool kept = std::any_of(windows.begin(), windows.end(), [&](const Surface &s) { return s.id == it->first; });
    it = kept ? std::next(it) : windows_.erase(it);
  }
  const Area host = host_bounds();
  // A popup menu gets no window of its own, which would take the keyboard
  // from the window the menu is for: it is drawn into the windows under it,
  // from the screen the layer composed.
  std::vector<Area> menus;
  for (const Surface &s : windows)
    if (s.popup_menu) menus.push_back(s.bounds);
  // Back to front, so that an owner exists before what it owns.
  for (auto s = windows.rbegin(); s != windows.rend(); ++s) {
    if (s->popup_menu) continue;
    auto &slot = windows_[s->id];
    if (!slot) {
      auto made = std::make_unique<HostWindow>();
      made->layer_id = s->id;
      made->window = SDL_CreateWindow(std::string(s->title).c_str(), host.x + to_host(s->bounds.x),
                                      host.y + to_host(s->bounds.y), to_host(std::max(1, s->bounds.width)),
                                      to_host(std::max(1, s->bounds.height)), SDL_WINDOW_BORDERLESS);
      if (!made->window) {
        windows_.erase(s->id);
        continue;
      }
      made->bounds = s->bounds;
      made->scale = scale_;
      slot = std::move(made);
      SDL_SetWindowHitTest(slot->window, hit_test, slot.get());
      if (s->icon && s->icon_width > 0 && s->icon_height > 0) {
        if (SDL_Surface *icon =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(s->icon), s->icon_width, s->icon_height, 32,
                                                   s->icon_width * 4, SDL_PIXELFORMAT_ARGB8888)) {
          SDL_SetWindowIcon(slot->window, icon);
          SDL_FreeSurface(icon);
        }
      }
      if (s->owner)
        if (auto owner = windows_.find(s->owner); owner != windows_.end() && owner->second)
          SDL_SetWindowModalFor(slot->window, owner->second->window);
    }
    HostWindow &w = *slot;
    w.caption_height = s->caption_height;
    if (!(w.bounds == s->bounds)) {
      if (w.bounds.width != s->bounds.width || w.bounds.height != s->bounds.height) {
        SDL_SetWindowSize(w.window, to_host(std::max(1, s->bounds.width)), to_host(std::max(1, s->bounds.height)));
        w.fresh = true;
      }
      SDL_SetWindowPosition(w.window, host.x + to_host(s->bounds.x), host.y + to_host(s->bounds.y));
      w.bounds = s->bounds;
    }
    if (SDL_GetWindowTitle(w.window) != s->title) SDL_SetWindowTitle(w.window, std::string(s->title).c_str());
    if (s->active && !(SDL_GetWindowFlags(w.window) & SDL_WINDOW_INPUT_FOCUS)) SDL_RaiseWindow(w.window);
    // The window's own pixels, as they are even where another covers it.
    std::vector<Area> local;
    for (const Area &d : damage) {
      Area piece = intersect(d, s->bounds);
      if (piece.width > 0) local.push_back(piece);
    }
    copy_to(w, s->pixels, s->bounds.width, s->bounds, local);
    if (!menus.empty() && host_) {
      const PixelView screen = host_->screen();
      copy_to(w, screen.pixels, screen.pitch, {0, 0, screen.width, screen.height}, menus);
    }
  }
}

void SdlBackend::copy_to(HostWindow &host, const uint32_t *pixels, int pitch_pixels, const Area &from,
                         std::span<const Area> damage) {
  SDL_Surface *surface = SDL_GetWindowSurface(host.window);
  if (!surface || !pixels) return;
  // Only 32-bit surfaces are written to.
  if (surface->format->BytesPerPixel != 4) return;
  const int s = host.scale;
  std::vector<Area> whole;
  const bool fresh = host.fresh;
  if (fresh) {
    // A new or resized window shows all of itself once, black past the
    // last whole square of host pixels.
    whole.push_back(from);
    damage = whole;
    host.fresh = false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  const bool same_format =
      surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const size_t pitch = static_cast<size_t>(surface->pitch) / 4;
  std::vector<uint32_t> row;  // a row in the surface's format, when it differs
  std::vector<SDL_Rect> rects;
  SDL_LockSurface(surface);
  for (const Area &d : damage) {
    // From the layer's screen pixels, which cover `from`, to the window's
    // (it covers host.bounds), and to its surface's host pixels: only the
    // squares that changed are written.
    const Area a = intersect(intersect(d, from), {host.bounds.x, host.bounds.y, surface->w / s, surface->h / s});
    if (a.width <= 0) continue;
    const Area r{a.x - host.bounds.x, a.y - host.bounds.y, a.width, a.height};
    uint32_t *out =
        static_cast<uint32_t *>(surface->pixels) + static_cast<size_t>(r.y) * s * pitch + static_cast<size_t>(r.x) * s;
    const uint32_t *src = pixels + static_cast<size_t>(a.y - from.y) * pitch_pixels + (a.x - from.x);
    if (same_format) {
      scale_pixels(src, pitch_pixels, out, pitch, r.width, r.height, s);
    } else {
      row.resize(r.width);
      for (int y = 0; y < r.height; ++y) {
        const uint32_t *in = src + static_cast<size_t>(y) * pitch_pixels;
        for (int x = 0; x < r.width; ++x)
          row[x] = SDL_MapRGB(surface->format, (in[x] >> 16) & 0xFF, (in[x] >> 8) & 0xFF, in[x] & 0xFF);
        scale_pixels(row.data(), 0, out + static_cast<size_t>(y) * s * pitch, pitch, r.width, 1, s);
      }
    }
    rects.push_back({r.x * s, r.y * s, r.width * s, r.height * s});
  }
  SDL_UnlockSurface(surface);
  if (fresh)
    SDL_UpdateWindowSurface(host.window);
  else if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(host.window, rects.data(), static_cast<int>(rects.size()));
}

SdlBackend::HostWindow *SdlBackend::host_for_sdl(uint32_t sdl_id) {
  SDL_Window *window = SDL_GetWindowFromID(sdl_id);
  if (!window) return nullptr;
  if (screen_ && screen_->window == window) return screen_.get();
  for (auto &[id, w] : windows_)
    if (w && w->window == window) return w.get();
  return nullptr;
}

SDL_HitTestResult SdlBackend::hit_test(SDL_Window *, const SDL_Point *at, void *data) {
  const auto *w = static_cast<const HostWindow *>(data);
  // The caption moves the window; its left box (the system menu) and the
  // rest of the window are the layer's.
  const int s = w->scale, box = w->caption_height * s;
  if (w->caption_height > 0 && at->y >= 0 && at->y < box && at->x >= box && at->x < (w->bounds.width - 4) * s)
    return SDL_HITTEST_DRAGGABLE;
  return SDL_HITTEST_NORMAL;
}

void SdlBackend::keep_above(HostWindow &host) {
  // Told when another window covers part of it, the screen raises itself
  // again: without a window manager "always on top" is only a request.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(host.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
  XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
}

void SdlBackend::system_event(const SDL_Event &e) {
  if (!screen_ || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent &x = e.syswm.msg->msg.x11.event;
  if (x.type == VisibilityNotify && x.xvisibility.state != VisibilityUnobscured) SDL_RaiseWindow(screen_->window);
  if (guest_ || !lock_.status().on) return;
  // Any client may unmap or destroy another's window; a locked screen
  // comes back, and so does its lock.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(screen_->window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (x.type == UnmapNotify && x.xunmap.window == info.info.x11.window) lock_.window_unmapped(now_ms());
  if (x.type == DestroyNotify && x.xdestroywindow.window == info.info.x11.window) screen_lost_ = true;
}

}  // namespace win16::backend
