// The host's events as the layer's input: keys with the characters they
// type, the mouse in screen pixels, and what the host asks of windows.
#include <SDL2/SDL_syswm.h>

#include "backend/ansi_text.h"
#include "backend/sdl/sdl_backend.h"
#include "backend/sdl/sdl_keyboard.h"

namespace win16::backend {

void SdlBackend::pump_sdl() {
  // All SDL has queued, also past the mark its wait leaves where its own
  // look ended: the event that ended a wait may lie behind that mark, and
  // a poll would stop there and leave it for a round later.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(e);
  // RandR's monitors and the screen's size, which SDL may not report.
  if (monitors_.changed()) push({InputEvent::Type::DisplaysChanged});
}

void SdlBackend::listen_for_monitors() {
  if (!monitors_.active() || monitors_.listening()) return;
  SDL_Window *any = screen_ ? screen_->window : nullptr;
  for (auto it = windows_.begin(); !any && it != windows_.end(); ++it)
    if (it->second) any = it->second->window;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!any || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11) return;
  monitors_.listen_on(info.info.x11.display);
}

void SdlBackend::translate(const SDL_Event &e) {
  // A change of the monitors, told on SDL's connection; what it is comes
  // at the end of the pump.
  if (e.type == SDL_SYSWMEVENT && e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11)
    monitors_.heard(e.syswm.msg->msg.x11.event);
  // A guest window's input is its owner's.
  if (guest_ && e.type != SDL_DISPLAYEVENT) return;
  switch (e.type) {
    case SDL_KEYDOWN:
      key(e.key, true);
      break;
    case SDL_KEYUP:
      key(e.key, false);
      break;
    case SDL_TEXTINPUT:
      text(e.text.text);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse(e);
      break;
    case SDL_WINDOWEVENT:
      window_event(e.window);
      break;
    case SDL_DISPLAYEVENT:
      push({InputEvent::Type::DisplaysChanged});
      break;
    case SDL_SYSWMEVENT:
      system_event(e);
      break;
    case SDL_QUIT: {
      // The session asks the program to end: the active window hears it
      // as a close, which a locked saver refuses.
      push({InputEvent::Type::Close});
      break;
    }
    default:
      break;
  }
}

void SdlBackend::key(const SDL_KeyboardEvent &k, bool down) {
  const uint16_t vk = virtual_key(k.keysym);
  if (!vk) return;
  InputEvent e{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, vk};
  e.scan = scan_code(k.keysym.scancode);
  text_target_.reset();
  fallback_char_ = 0;
  if (down) {
    // Keys that type a control character send no text.
    e.ch = control_char_of_key(vk);
    // With Alt the host types nothing; the key's own character makes the
    // mnemonic, as Alt+letter did on Windows.
    if (!e.ch && (k.keysym.mod & KMOD_ALT) && k.keysym.sym >= 0x20 && k.keysym.sym < 0x7F) {
      e.ch = static_cast<uint8_t>(k.keysym.sym);
      fallback_char_ = e.ch;
    }
    if (!e.ch) text_target_ = events_.size();
  }
  push(e);
}

void SdlBackend::text(const char *utf8) {
  const std::string ansi = ansi_from_utf8(utf8);
  size_t i = 0;
  if (fallback_char_ && ansi.size() == 1 && SDL_tolower(static_cast<uint8_t>(ansi[0])) == SDL_tolower(fallback_char_)) {
    // The host typed what the key's own character already stands for.
    fallback_char_ = 0;
    return;
  }
  if (text_target_ && *text_target_ < events_.size() && !ansi.empty()) {
    // The character of the key stroke just before: one WM_CHAR, not two.
    events_[*text_target_].ch = static_cast<uint8_t>(ansi[0]);
    i = 1;
  }
  text_target_.reset();
  for (; i < ansi.size(); ++i) {
    InputEvent c{InputEvent::Type::Char};
    c.ch = static_cast<uint8_t>(ansi[i]);
    push(c);
  }
}

void SdlBackend::mouse(const SDL_Event &e) {
  const uint32_t id = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
  HostWindow *w = host_for_sdl(id);
  if (!w) return;
  InputEvent m;
  if (e.type == SDL_MOUSEMOTION) {
    m.type = InputEvent::Type::MouseMove;
    m.x = w->bounds.x + to_layer(e.motion.x);
    m.y = w->bounds.y + to_layer(e.motion.y);
  } else {
    m.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
    m.x = w->bounds.x + to_layer(e.button.x);
    m.y = w->bounds.y + to_layer(e.button.y);
    switch (e.button.button) {
      case SDL_BUTTON_LEFT:
        m.button = 0;
        break;
      case SDL_BUTTON_RIGHT:
        m.button = 1;
        break;
      case SDL_BUTTON_MIDDLE:
        m.button = 2;
        break;
      default:
        return;
    }
  }
  push(m);
}

void SdlBackend::window_event(const SDL_WindowEvent &we) {
  HostWindow *w = host_for_sdl(we.windowID);
  if (!w) return;
  switch (we.event) {
    case SDL_WINDOWEVENT_CLOSE: {
      InputEvent c{InputEvent::Type::Close};
      c.window = w->layer_id;
      push(c);
      break;
    }
    case SDL_WINDOWEVENT_MOVED: {
      if (!w->layer_id) break;
      const Area host = host_bounds();
      const Area at{to_layer(we.data1 - host.x), to_layer(we.data2 - host.y), w->bounds.width, w->bounds.height};
      if (at == w->bounds) break;
      w->bounds = at;
      InputEvent m{InputEvent::Type::Moved};
      m.window = w->layer_id;
      m.x = at.x;
      m.y = at.y;
      push(m);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      if (!w->layer_id) break;
      InputEvent a{InputEvent::Type::Activated};
      a.window = w->layer_id;
      push(a);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
      push({InputEvent::Type::FocusLost});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The host lost what the window showed; its surface still holds it.
      SDL_UpdateWindowSurface(w->window);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A new surface: the window is shown whole again at its next
      // present; the screen's is composed whole for it, at once.
      w->fresh = true;
      if (!w->layer_id) push({InputEvent::Type::ScreenLost});
      break;
    default:
      break;
  }
}

}  // namespace win16::backend
