// Icons onto a device context: their transparent pixels let the
// background through.
#pragma once

#include "gdi/device_context.h"
#include "win16/resource_table.h"

namespace win16 {

// `at`: the icon's top-left corner in framebuffer pixels.
void draw_icon(DeviceContext &dc, Point at, const Win16IconResource &icon);

}  // namespace win16
