// Turns the back-end's input events into raw input in the system queue, as
// the keyboard and mouse drivers did: the key and button states, the
// cursor's position and what each stroke types are taken as the event
// comes; which window it goes to is decided when it is taken
// (input_routing.cpp).
#include "system.h"
#include "window/message_queue.h"
#include "window/window_manager.h"

namespace win16 {

namespace {

// The back-end names windows by the handles the layer showed it.
HWND host_window(uint32_t id) { return id <= 0xFFFF ? static_cast<HWND>(id) : 0; }

}  // namespace

void MessageQueue::pump() {
  if (pumping_) return;
  pumping_ = true;
  backend::InputEvent e;
  while (system_.backend().input().poll(e)) convert(e);
  if (mouse_move_wanted_) {
    // A window appeared, went or moved under the resting cursor.
    mouse_move_wanted_ = false;
    mouse_event(RawInput::Kind::MouseMove, system_.windows().cursor_pos(), 0);
  }
  pumping_ = false;
}

void MessageQueue::queue_raw(const RawInput &raw) {
  // Consecutive moves merge: only the newest position waits.
  if (raw.kind == RawInput::Kind::MouseMove && !raw_.empty() && raw_.back().kind == RawInput::Kind::MouseMove) {
    raw_.back() = raw;
    return;
  }
  // Windows 3.1's system queue held a fixed number of events; ours only
  // refuses runaway growth.
  if (raw_.size() >= 65536) return;
  raw_.push_back(raw);
}

void MessageQueue::convert(const backend::InputEvent &e) {
  using T = backend::InputEvent::Type;
  // The back-end's pixels are the screen image's; the program's screen
  // has the primary monitor's corner at 0,0.
  const Point at = system_.windows().layout().to_screen(Point{e.x, e.y});
  switch (e.type) {
    case T::MouseMove:
      mouse_event(RawInput::Kind::MouseMove, at, 0);
      break;
    case T::ButtonDown:
      mouse_event(RawInput::Kind::ButtonDown, at, e.button);
      break;
    case T::ButtonUp:
      mouse_event(RawInput::Kind::ButtonUp, at, e.button);
      break;
    case T::KeyDown:
      key_event(e.key, e.scan, e.ch, true);
      break;
    case T::KeyUp:
      key_event(e.key, e.scan, 0, false);
      break;
    case T::Char: {
      RawInput raw;
      raw.kind = RawInput::Kind::Char;
      raw.time = now();
      raw.at = system_.windows().cursor_pos();
      raw.ch = e.ch;
      queue_raw(raw);
      break;
    }
    case T::Close: {
      // The host's close button or the window manager's close is the
      // system menu's Close, as in Windows: the window may refuse it, as a
      // locked screen saver does.
      WindowManager &wm = system_.windows();
      HWND target = wm.get(host_window(e.window)) ? host_window(e.window) : wm.active();
      if (target) post({target, WM_SYSCOMMAND, SC_CLOSE, 0, static_cast<DWORD>(now()), {}});
      break;
    }
    case T::Moved: {
      WindowManager &wm = system_.windows();
      const HWND hwnd = host_window(e.window);
      Window *w = wm.get(hwnd);
      if (w && !w->is_child() && hwnd != wm.desktop())
        wm.set_pos(hwnd, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case T::Activated: {
      WindowManager &wm = system_.windows();
      const HWND hwnd = host_window(e.window);
      Window *w = wm.get(hwnd);
      if (w && !w->is_child() && hwnd != wm.desktop() && wm.is_enabled(hwnd) && hwnd != wm.active()) wm.activate(hwnd);
      break;
    }
    case T::FocusLost:
      focus_lost();
      break;
    case T::DisplaysChanged:
      system_.windows().update_displays();
      break;
    case T::ScreenLost:
      system_.windows().compositor().redraw();
      break;
    case T::LockChanged:
      system_.windows().lock_status_changed();
      break;
  }
}

void MessageQueue::focus_lost() {
  // Keys held when the keyboard went elsewhere are released where the
  // program cannot hear it: none stays down for ever.
  for (size_t vk = 0; vk < keys_.size(); ++vk) {
    keys_[vk] &= 0x01;
    synced_keys_[vk] &= 0x01;
  }
}

void MessageQueue::mouse_event(RawInput::Kind kind, Point screen, int button) {
  system_.windows().set_cursor_pos(screen);
  if (kind != RawInput::Kind::MouseMove && button >= 0 && button <= 2) {
    static constexpr int kButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    keys_[kButtons[button]] = kind == RawInput::Kind::ButtonDown ? 0x80 : 0;
  }
  RawInput raw;
  raw.kind = kind;
  raw.time = now();
  raw.at = screen;
  raw.button = button;
  if (keys_[VK_LBUTTON] & 0x80) raw.mouse_keys |= MK_LBUTTON;
  if (keys_[VK_RBUTTON] & 0x80) raw.mouse_keys |= MK_RBUTTON;
  if (keys_[VK_MBUTTON] & 0x80) raw.mouse_keys |= MK_MBUTTON;
  if (keys_[VK_SHIFT] & 0x80) raw.mouse_keys |= MK_SHIFT;
  if (keys_[VK_CONTROL] & 0x80) raw.mouse_keys |= MK_CONTROL;
  queue_raw(raw);
}

void MessageQueue::key_event(uint16_t key, uint8_t scan, uint8_t ch, bool down) {
  if (key > 255) return;
  uint8_t &k = keys_[key];
  bool was_down = (k & 0x80) != 0;
  if (down) {
    if (!was_down) k ^= 0x01;
    k |= 0x80;
  } else {
    k &= static_cast<uint8_t>(~0x80);
  }
  RawInput raw;
  raw.time = now();
  raw.at = system_.windows().cursor_pos();
  raw.key = key;
  raw.scan = scan;
  raw.ch = down ? ch : 0;
  raw.alt = (keys_[VK_MENU] & 0x80) != 0;
  raw.ctrl = (keys_[VK_CONTROL] & 0x80) != 0;
  raw.was_down = was_down;
  if (down && key == VK_ESCAPE && raw.ctrl && !raw.alt) {
    // Ctrl+Esc belongs to the system, not to the program: no Esc reaches a
    // dialog to cancel it, and the active window hears of the task list
    // and may refuse it.
    raw.kind = RawInput::Kind::TaskList;
  } else {
    raw.kind = down ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
  }
  queue_raw(raw);
}

}  // namespace win16
