// Grabs, verified: the host says whether the keyboard and mouse are the
// program's alone, and a grab it did not give is reported as failed.
#include "backend/sdl/sdl_backend.h"

namespace win16::backend {

bool SdlBackend::grab_input(bool grab) {
  SDL_Window *window = screen_ ? screen_->window : nullptr;
  if (!window && !windows_.empty()) window = windows_.begin()->second->window;
  if (!window) return !grab;
  SDL_SetWindowKeyboardGrab(window, grab ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowMouseGrab(window, grab ? SDL_TRUE : SDL_FALSE);
  if (!grab) {
    grabbed_ = false;
    return true;
  }
  grabbed_ = SDL_GetWindowKeyboardGrab(window) && SDL_GetWindowMouseGrab(window) && SDL_GetGrabbedWindow() == window;
  return grabbed_;
}

}  // namespace win16::backend
