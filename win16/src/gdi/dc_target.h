// Where a device context draws: a top-level window's framebuffer, the
// origin of the window's client area (or whole window) inside it, and the
// rectangle outside which nothing may be drawn, both in framebuffer pixels.
#pragma once

#include "common/framebuffer.h"
#include "common/geometry.h"
#include "win16/types.h"

namespace win16 {

struct DcTarget {
  Framebuffer *framebuffer = nullptr;  // null: a DC that draws nowhere (hidden window)
  Point origin;                        // logical (0,0) in framebuffer pixels
  Rect clip;                           // in framebuffer pixels
  HWND window = 0;
};

}  // namespace win16
