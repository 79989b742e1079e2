// The base units that a window's dialog units scale from: its dialog
// font's, or the system font's.
#pragma once

#include "gdi/dialog_base_units.h"
#include "win16/types.h"

namespace win16 {

DialogBaseUnits system_base_units();
// The units of a dialog's own font; the system font's for other windows.
DialogBaseUnits dialog_units_of(HWND hwnd);

}  // namespace win16
