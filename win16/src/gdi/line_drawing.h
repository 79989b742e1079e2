// Lines in framebuffer pixels, drawn with a pen's colour, width and style.
#pragma once

#include "gdi/device_context.h"
#include "gdi/gdi_object.h"

namespace win16 {

// From `from` up to but not including `to`, as LineTo draws.
void draw_line(DeviceContext &dc, Point from, Point to, const Pen &pen);

}  // namespace win16
