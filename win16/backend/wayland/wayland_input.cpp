// The seat: the keyboard through the compositor's keymap, the pointer in
// the layer's screen pixels, and the caption's drag handed to the shell.
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>

#include "backend/wayland/wayland_backend.h"

namespace win16::backend {

void WaylandBackend::seat_capabilities(uint32_t capabilities) {
  static constexpr wl_keyboard_listener kKeyboard = {
      .keymap =
          [](void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
            auto *self = static_cast<WaylandBackend *>(data);
            // No keymap at all: the one before stays.
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP) {
              close(fd);
              return;
            }
            if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->keys_.set_keymap(fd, size))
              self->trace("keymap refused",
                          "format " + std::to_string(format) + ", " + std::to_string(size) + " bytes");
            close(fd);
          },
      .enter =
          [](void *data, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *) {
            auto *self = static_cast<WaylandBackend *>(data);
            const View *v = self->view_of(surface);
            if (!v || !v->layer_id) return;
            InputEvent a{InputEvent::Type::Activated};
            a.window = v->layer_id;
            self->push(a);
          },
      .leave = [](void *data, wl_keyboard *, uint32_t,
                  wl_surface *) { static_cast<WaylandBackend *>(data)->push({InputEvent::Type::FocusLost}); },
      .key =
          [](void *data, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state) {
            auto *self = static_cast<WaylandBackend *>(data);
            self->key_event(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
          },
      .modifiers =
          [](void *data, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
             uint32_t group) {
            auto *self = static_cast<WaylandBackend *>(data);
            for (const InputEvent &e : self->keys_.set_modifiers(depressed, latched, locked, group)) self->push(e);
          },
      .repeat_info =
          [](void *data, wl_keyboard *, int32_t rate, int32_t delay) {
            auto *self = static_cast<WaylandBackend *>(data);
            self->repeat_rate_ = std::clamp(rate, 0, 1000);
            self->repeat_delay_ = std::clamp(delay, 0, 10000);
          },
  };
  static constexpr wl_pointer_listener kPointer = {
      .enter =
          [](void *data, wl_pointer *, uint32_t serial, wl_surface *surface, wl_fixed_t x, wl_fixed_t y) {
            auto *self = static_cast<WaylandBackend *>(data);
            self->pointer_view_ = self->view_of(surface);
            self->pointer_serial_ = serial;
            self->apply_cursor();
            // Where it is, without a move: coming onto the screen is not
            // the user's doing.
            if (self->pointer_view_) {
              const Area &b = self->pointer_view_->bounds;
              self->pointer_at_ = {b.x + wl_fixed_to_int(x), b.y + wl_fixed_to_int(y)};
            }
          },
      .leave = [](void *data, wl_pointer *, uint32_t,
                  wl_surface *) { static_cast<WaylandBackend *>(data)->pointer_view_ = nullptr; },
      .motion = [](void *data, wl_pointer *, uint32_t, wl_fixed_t x,
                   wl_fixed_t y) { static_cast<WaylandBackend *>(data)->pointer_moved(x, y); },
      .button = [](void *data, wl_pointer *, uint32_t serial, uint32_t, uint32_t button,
                   uint32_t state) { static_cast<WaylandBackend *>(data)->pointer_button(serial, button, state); },
      .axis = [](void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {},
      .frame = [](void *, wl_pointer *) {},
      .axis_source = [](void *, wl_pointer *, uint32_t) {},
      .axis_stop = [](void *, wl_pointer *, uint32_t, uint32_t) {},
      .axis_discrete = [](void *, wl_pointer *, uint32_t, int32_t) {},
      .axis_value120 = [](void *, wl_pointer *, uint32_t, int32_t) {},
  };
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (keyboard && !keyboard_) {
    keyboard_.reset(wl_seat_get_keyboard(globals_.seat.get()));
    if (keyboard_) wl_keyboard_add_listener(keyboard_.get(), &kKeyboard, this);
  } else if (!keyboard) {
    keyboard_.reset();
  }
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (pointer && !pointer_) {
    pointer_.reset(wl_seat_get_pointer(globals_.seat.get()));
    if (pointer_) wl_pointer_add_listener(pointer_.get(), &kPointer, this);
  } else if (!pointer) {
    pointer_.reset();
    pointer_view_ = nullptr;
  }
}

void WaylandBackend::key_event(uint32_t evdev, bool down) {
  for (const InputEvent &e : keys_.key(evdev, down)) push(e);
  if (down && repeat_rate_ > 0 && keys_.repeats(evdev)) {
    repeat_key_ = evdev;
    repeat_due_ = now_ms() + static_cast<uint64_t>(repeat_delay_);
  } else if (!down && evdev == repeat_key_) {
    repeat_key_ = 0;
  }
}

void WaylandBackend::repeat_keys() {
  if (!repeat_key_) return;
  const uint64_t now = now_ms();
  if (now < repeat_due_) return;
  for (const InputEvent &e : keys_.key(repeat_key_, true)) push(e);
  // One stroke for each wait that came late, never a burst.
  repeat_due_ = std::max(repeat_due_ + 1000u / static_cast<unsigned>(repeat_rate_), now + 1);
}

WaylandBackend::View *WaylandBackend::view_of(wl_surface *surface) {
  if (!surface) return nullptr;
  for (auto &v : screen_views_)
    if (v->surface.get() == surface) return v.get();
  for (auto &[id, v] : window_views_)
    if (v->surface.get() == surface) return v.get();
  return nullptr;
}

void WaylandBackend::pointer_moved(wl_fixed_t x, wl_fixed_t y) {
  if (!pointer_view_) return;
  const Area &b = pointer_view_->bounds;
  const std::pair<int, int> at{b.x + wl_fixed_to_int(x), b.y + wl_fixed_to_int(y)};
  if (at == pointer_at_) return;
  pointer_at_ = at;
  InputEvent m{InputEvent::Type::MouseMove};
  m.x = at.first;
  m.y = at.second;
  push(m);
}

void WaylandBackend::pointer_button(uint32_t serial, uint32_t button, uint32_t state) {
  if (!pointer_view_) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  InputEvent e{down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp};
  switch (button) {
    case BTN_LEFT:
      e.button = 0;
      break;
    case BTN_RIGHT:
      e.button = 1;
      break;
    case BTN_MIDDLE:
      e.button = 2;
      break;
    default:
      return;
  }
  e.x = pointer_at_.first;
  e.y = pointer_at_.second;
  View &v = *pointer_view_;
  // The caption moves the window through the shell; its left box (the
  // system menu) and the rest of the window are the layer's.
  const int x = e.x - v.bounds.x, y = e.y - v.bounds.y;
  if (down && e.button == 0 && v.toplevel && v.layer_id && v.enabled && v.caption_height > 0 && y >= 0 &&
      y < v.caption_height && x >= v.caption_height && x < v.bounds.width - 4) {
    xdg_toplevel_move(v.toplevel.get(), globals_.seat.get(), serial);
    return;
  }
  push(e);
}

void WaylandBackend::set_cursor_image(const CursorImage &image) {
  if (!cursor_images_) cursor_images_ = std::make_unique<CursorImages>(globals_.shm.get());
  cursor_buffer_ = cursor_images_->buffer_for(image);
  cursor_hot_x_ = image.hot_x;
  cursor_hot_y_ = image.hot_y;
  apply_cursor();
}

void WaylandBackend::show_cursor(bool shown) {
  cursor_shown_ = shown;
  apply_cursor();
}

void WaylandBackend::apply_cursor() {
  if (!pointer_ || !pointer_view_) return;
  if (!cursor_shown_ || !cursor_buffer_) {
    wl_pointer_set_cursor(pointer_.get(), pointer_serial_, nullptr, 0, 0);
  } else {
    if (!cursor_surface_) cursor_surface_.reset(wl_compositor_create_surface(globals_.compositor.get()));
    if (!cursor_surface_) return;
    wl_surface_attach(cursor_surface_.get(), cursor_buffer_, 0, 0);
    wl_surface_damage_buffer(cursor_surface_.get(), 0, 0, CursorImages::kMaxSide, CursorImages::kMaxSide);
    wl_surface_commit(cursor_surface_.get());
    wl_pointer_set_cursor(pointer_.get(), pointer_serial_, cursor_surface_.get(), cursor_hot_x_, cursor_hot_y_);
  }
  // At once, whether or not the program takes its messages.
  wl_display_flush(display_.get());
}

}  // namespace win16::backend
