// Dialog units: a quarter of the font's average letter width across, an
// eighth of its height down.
#pragma once

#include "gdi/dialog_base_units.h"
#include "win16/types.h"

namespace win16 {

DialogBaseUnits system_base_units();
// The units of a dialog's own font; the system font's for other windows.
DialogBaseUnits dialog_units_of(HWND hwnd);

inline int dialog_x_to_pixels(int du, const DialogBaseUnits &u) { return du * u.x / 4; }
inline int dialog_y_to_pixels(int du, const DialogBaseUnits &u) { return du * u.y / 8; }

}  // namespace win16
