// The window procedure of a control class: the control's object is made on
// WM_NCCREATE and handed every message from then on. The window manager
// destroys the object once WM_NCDESTROY has been seen.
#pragma once

#include <memory>

#include "controls/control.h"

namespace win16 {

template <typename T>
LRESULT CALLBACK control_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    static const CREATESTRUCT empty{};
    const auto *cs = lParam ? reinterpret_cast<const CREATESTRUCT *>(lParam) : &empty;
    if (!attach_window_object(hwnd, std::make_unique<T>(hwnd, *cs))) return FALSE;
  }
  if (auto *control = window_object_as<T>(hwnd)) return control->handle(msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win16
