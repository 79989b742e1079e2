/*
 * Gives dialog units their scale by measuring the 52 letters in the chosen font, or in the stock
 * system font when the handle names none.
 */
#include "gdi/dialog_base_units.h"

#include "gdi/gdi.h"
#include "gdi/scaled_font.h"
#include "system.h"

namespace win16 {

DialogBaseUnits dialog_base_units(HFONT font) {
  Gdi &gdi = System::get().gdi();
  Font *chosen = gdi.font(font);
  if (!chosen) chosen = gdi.font(gdi.stock(SYSTEM_FONT));
  ScaledFont *scaled = chosen ? gdi.scaled(*chosen) : nullptr;
  if (!scaled) return {8, 16};
  int extent = scaled->width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Adding 26, half of 52, rounds to the nearest pixel: an extent of 390 gives 416 / 52 = 8.
  return {(extent + 26) / 52, scaled->metrics().height};
}

}  // namespace win16
