// Presenting: the screen of a screen saver on every output, or a shell
// window for each of the layer's top-level windows.
#include <algorithm>
#include <string>

#include "backend/wayland/wayland_backend.h"

namespace win16::backend {

namespace {

bool covers_screen(std::span<const Surface> windows) {
  return std::any_of(windows.begin(), windows.end(), [](const Surface &s) { return s.covers_screen; });
}

}  // namespace

PixelBuffer WaylandBackend::begin_frame(ScreenSize size, std::span<const Surface> windows) {
  // Each window in a shell window of its own shows its own pixels.
  if (!covers_screen(windows)) {
    screen_ = {};
    return {};
  }
  // The outputs' surfaces each have buffers of their own, which the
  // compositor holds for a while after each picture: the layer composes
  // into one screen-sized buffer here, and each surface takes its changed
  // rectangles from it when a buffer of its own is free.
  const int width = std::max(0, size.width), height = std::max(0, size.height);
  const bool remade = screen_.width != width || screen_.height != height;
  if (remade) {
    screen_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    screen_.width = width;
    screen_.height = height;
  }
  return {screen_.pixels.data(), width, height, width, remade, true};
}

void WaylandBackend::present(std::span<const Area> damage, std::span<const Surface> windows) {
  covered_ = covers_screen(windows);
  if (covered_) {
    window_views_.clear();
    show_screen(damage);
  } else {
    screen_views_.clear();
    show_windows(windows, damage);
  }
  wl_display_flush(display_.get());
}

void WaylandBackend::show_windows(std::span<const Surface> windows, std::span<const Area> damage) {
  // Windows the layer no longer shows go.
  std::erase_if(window_views_, [&](const auto &entry) {
    return std::none_of(windows.begin(), windows.end(), [&](const Surface &s) { return s.id == entry.first; });
  });
  // A popup menu gets no window of its own, which would take the keyboard
  // from the window the menu is for: it is drawn into the windows under it,
  // from the screen the layer composed.
  std::vector<Area> menus;
  for (const Surface &s : windows)
    if (s.popup_menu) menus.push_back(s.bounds);
  const PixelView screen = !menus.empty() && host_ ? host_->screen() : PixelView{};
  // Back to front, so that an owner exists before what it owns.
  for (auto s = windows.rbegin(); s != windows.rend(); ++s) {
    if (s->popup_menu || s->bounds.width <= 0 || s->bounds.height <= 0) continue;
    auto &slot = window_views_[s->id];
    if (!slot) {
      slot = make_window_view(*s);
      if (!slot) {
        window_views_.erase(s->id);
        continue;
      }
    }
    View &v = *slot;
    v.caption_height = s->caption_height;
    v.enabled = s->enabled;
    if (v.bounds.width != s->bounds.width || v.bounds.height != s->bounds.height) {
      v.width = s->bounds.width;
      v.height = s->bounds.height;
      v.fresh = true;
    }
    // The shell places the window; the layer's place for it is where its
    // input is reckoned from.
    v.bounds = s->bounds;
    const ShmBuffers::Source own{s->pixels, s->bounds.width, s->bounds};
    if (screen.pixels && !menus.empty()) {
      const ShmBuffers::Overlay over{{screen.pixels, screen.pitch, {0, 0, screen.width, screen.height}}, menus};
      draw(v, own, damage, &over);
    } else {
      draw(v, own, damage);
    }
  }
}

void WaylandBackend::show_screen(std::span<const Area> damage) {
  sync_screen_views();
  const ShmBuffers::Source source{screen_.pixels.data(), screen_.width, {0, 0, screen_.width, screen_.height}};
  for (auto &v : screen_views_) draw(*v, source, damage);
}

void WaylandBackend::sync_screen_views() {
  // Views of outputs that went, or made for the other kind of surface.
  const bool locking = lock_surfaces();
  std::erase_if(screen_views_, [&](const auto &v) {
    const Output *o = output_by_global(v->output);
    return !o || static_cast<bool>(v->lock_surface) != locking;
  });
  const Area at = origin();
  for (const auto &o : outputs_) {
    const Area b = o->bounds();
    if (!o->done || b.width <= 0 || b.height <= 0) continue;
    const Area bounds{b.x - at.x, b.y - at.y, b.width, b.height};
    auto it =
        std::find_if(screen_views_.begin(), screen_views_.end(), [&](const auto &v) { return v->output == o->global; });
    if (it == screen_views_.end()) {
      auto made = make_screen_view(*o);
      if (!made) continue;
      made->bounds = bounds;
      screen_views_.push_back(std::move(made));
    } else if (!((*it)->bounds == bounds)) {
      // An output moved or changed size: its part of the screen is shown
      // whole again.
      (*it)->bounds = bounds;
      (*it)->fresh = true;
    }
  }
}

bool WaylandBackend::make_toplevel(View &v, const xdg_surface_listener &surface_listener,
                                   const xdg_toplevel_listener &toplevel_listener, const char *title) {
  v.xdg.reset(xdg_wm_base_get_xdg_surface(globals_.wm_base.get(), v.surface.get()));
  if (!v.xdg) return false;
  xdg_surface_add_listener(v.xdg.get(), &surface_listener, &v);
  v.toplevel.reset(xdg_surface_get_toplevel(v.xdg.get()));
  if (!v.toplevel) return false;
  xdg_toplevel_add_listener(v.toplevel.get(), &toplevel_listener, &v);
  xdg_toplevel_set_app_id(v.toplevel.get(), "orvanta");
  xdg_toplevel_set_title(v.toplevel.get(), title);
  return true;
}

std::unique_ptr<WaylandBackend::View> WaylandBackend::make_screen_view(const Output &output) {
  static constexpr xdg_surface_listener kXdgSurface = {[](void *data, xdg_surface *surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    auto *v = static_cast<View *>(data);
    v->backend->view_configured(*v);
  }};
  static constexpr xdg_toplevel_listener kToplevel = {
      .configure =
          [](void *data, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
            auto *v = static_cast<View *>(data);
            // None said: the output's size.
            v->width = width > 0 ? std::min(width, 1 << 15) : v->bounds.width;
            v->height = height > 0 ? std::min(height, 1 << 15) : v->bounds.height;
          },
      .close = view_closed,
      .configure_bounds = [](void *, xdg_toplevel *, int32_t, int32_t) {},
      .wm_capabilities = [](void *, xdg_toplevel *, wl_array *) {},
  };
  static constexpr ext_session_lock_surface_v1_listener kLockSurface = {
      [](void *data, ext_session_lock_surface_v1 *surface, uint32_t serial, uint32_t width, uint32_t height) {
        ext_session_lock_surface_v1_ack_configure(surface, serial);
        auto *v = static_cast<View *>(data);
        v->width = static_cast<int>(std::min<uint32_t>(width, 1 << 15));
        v->height = static_cast<int>(std::min<uint32_t>(height, 1 << 15));
        v->backend->view_configured(*v);
      }};
  auto v = std::make_unique<View>();
  v->backend = this;
  v->output = output.global;
  v->buffers = std::make_unique<ShmBuffers>(globals_.shm.get());
  v->surface.reset(wl_compositor_create_surface(globals_.compositor.get()));
  if (!v->surface) return nullptr;
  if (lock_surfaces()) {
    v->lock_surface.reset(ext_session_lock_v1_get_lock_surface(lock_.get(), v->surface.get(), output.output.get()));
    if (!v->lock_surface) return nullptr;
    ext_session_lock_surface_v1_add_listener(v->lock_surface.get(), &kLockSurface, v.get());
    return v;
  }
  if (!make_toplevel(*v, kXdgSurface, kToplevel, "Orvanta")) return nullptr;
  // Full screen on its output: above the other windows, as far as the
  // shell lets a client ask.
  xdg_toplevel_set_fullscreen(v->toplevel.get(), output.output.get());
  wl_surface_commit(v->surface.get());
  return v;
}

std::unique_ptr<WaylandBackend::View> WaylandBackend::make_window_view(const Surface &s) {
  static constexpr xdg_surface_listener kXdgSurface = {[](void *data, xdg_surface *surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<View *>(data)->configured = true;
  }};
  // The size is the layer's: what the shell suggests is not taken.
  static constexpr xdg_toplevel_listener kToplevel = {
      .configure = [](void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {},
      .close = view_closed,
      .configure_bounds = [](void *, xdg_toplevel *, int32_t, int32_t) {},
      .wm_capabilities = [](void *, xdg_toplevel *, wl_array *) {},
  };
  auto v = std::make_unique<View>();
  v->backend = this;
  v->layer_id = s.id;
  v->bounds = s.bounds;
  v->width = s.bounds.width;
  v->height = s.bounds.height;
  v->buffers = std::make_unique<ShmBuffers>(globals_.shm.get());
  v->surface.reset(wl_compositor_create_surface(globals_.compositor.get()));
  if (!v->surface) return nullptr;
  if (!make_toplevel(*v, kXdgSurface, kToplevel, std::string(s.title).c_str())) return nullptr;
  // A window of fixed size, with the layer's own frame.
  xdg_toplevel_set_min_size(v->toplevel.get(), s.bounds.width, s.bounds.height);
  xdg_toplevel_set_max_size(v->toplevel.get(), s.bounds.width, s.bounds.height);
  if (globals_.decoration_manager) {
    v->decoration.reset(
        zxdg_decoration_manager_v1_get_toplevel_decoration(globals_.decoration_manager.get(), v->toplevel.get()));
    if (v->decoration)
      zxdg_toplevel_decoration_v1_set_mode(v->decoration.get(), ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
  }
  // An owned window stays with its owner, above it.
  if (s.owner)
    if (auto owner = window_views_.find(s.owner);
        owner != window_views_.end() && owner->second && owner->second->toplevel)
      xdg_toplevel_set_parent(v->toplevel.get(), owner->second->toplevel.get());
  wl_surface_commit(v->surface.get());
  // The first picture waits for the shell's first configure, which comes
  // at once: the window shows with this very present.
  wl_display_roundtrip(display_.get());
  return v;
}

void WaylandBackend::view_configured(View &v) {
  if (v.width <= 0 || v.height <= 0) {
    v.width = std::max(1, v.bounds.width);
    v.height = std::max(1, v.bounds.height);
  }
  v.configured = true;
  v.fresh = true;
  if (!v.layer_id) redraw_from_screen(v);
}

void WaylandBackend::redraw_from_screen(View &v) {
  if (screen_.pixels.empty()) return;
  draw(v, {screen_.pixels.data(), screen_.width, {0, 0, screen_.width, screen_.height}}, {});
  wl_display_flush(display_.get());
}

void WaylandBackend::view_closed(void *data, xdg_toplevel *) {
  auto *v = static_cast<View *>(data);
  InputEvent c{InputEvent::Type::Close};
  c.window = v->layer_id;
  v->backend->push(c);
}

void WaylandBackend::frame_done(void *data, wl_callback *, uint32_t) {
  auto *v = static_cast<View *>(data);
  v->frame.reset();
  if (!v->shown && !v->layer_id) {
    // The first picture of an output is on the screen.
    v->shown = true;
    const Area &b = v->bounds;
    v->backend->trace("output shown", std::to_string(b.width) + "x" + std::to_string(b.height) + "+" +
                                          std::to_string(b.x) + "+" + std::to_string(b.y) +
                                          (v->lock_surface ? ", locked" : ""));
  }
  // What changed while the compositor was busy is shown now.
  if (!v->pending.empty() && !v->layer_id) v->backend->redraw_from_screen(*v);
}

void WaylandBackend::draw(View &v, const ShmBuffers::Source &source, std::span<const Area> damage,
                          const ShmBuffers::Overlay *over) {
  for (const Area &d : damage) add_area(v.pending, intersect(d, v.bounds));
  // Until the compositor has said how large, nothing is shown; while it
  // has not shown the screen's last picture, none follows it. A window's
  // changes are few and each is shown at once, as long as a buffer is free.
  if (!v.configured || (v.frame && !v.layer_id) || !v.buffers->can_draw()) return;
  std::vector<Area> local;
  if (v.fresh) {
    local.push_back({0, 0, v.width, v.height});
  } else {
    for (const Area &a : v.pending) local.push_back({a.x - v.bounds.x, a.y - v.bounds.y, a.width, a.height});
  }
  if (local.empty()) return;
  auto to_local = [&](const ShmBuffers::Source &s) {
    return ShmBuffers::Source{
        s.pixels, s.pitch, {s.from.x - v.bounds.x, s.from.y - v.bounds.y, s.from.width, s.from.height}};
  };
  std::vector<Area> over_local;
  ShmBuffers::Overlay local_over;
  if (over) {
    for (const Area &a : over->areas) over_local.push_back({a.x - v.bounds.x, a.y - v.bounds.y, a.width, a.height});
    local_over = {to_local(over->source), over_local};
  }
  if (!v.buffers->draw(v.surface.get(), v.width, v.height, to_local(source), local, over ? &local_over : nullptr))
    return;
  v.pending.clear();
  v.fresh = false;
  static constexpr wl_callback_listener kFrame = {frame_done};
  v.frame.reset(wl_surface_frame(v.surface.get()));
  if (v.frame) wl_callback_add_listener(v.frame.get(), &kFrame, &v);
  wl_surface_commit(v.surface.get());
}

}  // namespace win16::backend
