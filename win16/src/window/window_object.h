// State that the layer keeps for a window of one of its own classes: a
// control, a dialog, the help window. The window owns the object; it is
// destroyed once the window procedure has seen WM_NCDESTROY.
#pragma once

#include <memory>

#include "win16/types.h"

namespace win16 {

class WindowObject {
 public:
  virtual ~WindowObject() = default;
};

// Replaces any object the window had; false for a bad handle.
bool attach_window_object(HWND hwnd, std::unique_ptr<WindowObject> object);
WindowObject *window_object(HWND hwnd);

template <typename T>
T *window_object_as(HWND hwnd) {
  return dynamic_cast<T *>(window_object(hwnd));
}

}  // namespace win16
