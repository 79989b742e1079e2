// The running system's window manager, as the API's functions reach it.
#pragma once

#include "system.h"
#include "window/window_manager.h"

namespace win16 {

inline WindowManager &wm() { return System::get().windows(); }

}  // namespace win16
