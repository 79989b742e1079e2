// The base units that dialog units scale from, for one font.
#pragma once

#include "win16/types.h"

namespace win16 {

struct DialogBaseUnits {
  int x = 0;  // a horizontal dialog unit is x / 4 pixels
  int y = 0;  // a vertical one is y / 8 pixels
};

// As Windows computes them: x is the average width of the 52 letters
// A..Z and a..z, rounded; y the font's height. Font 0 is the system font.
// A font that cannot be opened gives the VGA system font's 8 by 16.
DialogBaseUnits dialog_base_units(HFONT font);

inline int dialog_x_to_pixels(int du, const DialogBaseUnits &u) { return du * u.x / 4; }
inline int dialog_y_to_pixels(int du, const DialogBaseUnits &u) { return du * u.y / 8; }

}  // namespace win16
