/*
 * Supplies the base units for converting dialog units to pixels, taking a dialog's stored units
 * where it has them and the system font's otherwise.
 */
#include "dialog/dialog_units.h"

#include "dialog/dialog_state.h"
#include "win16.h"

namespace win16 {

DialogBaseUnits system_base_units() { return dialog_base_units(0); }

DialogBaseUnits dialog_units_of(HWND hwnd) {
  DialogState *state = dialog_state(hwnd);
  // An x of zero or less counts as units not yet set.
  return state && state->units.x > 0 ? state->units : system_base_units();
}

}  // namespace win16

using namespace win16;

DWORD WINAPI GetDialogBaseUnits(void) {
  DialogBaseUnits u = system_base_units();
  return static_cast<DWORD>(MAKELONG(u.x, u.y));
}

void WINAPI MapDialogRect(HWND hwndDlg, RECT *lprc) {
  if (!lprc) return;
  DialogBaseUnits u = dialog_units_of(hwndDlg);
  // Each edge is converted on its own, as a coordinate rather than a width.
  lprc->left = static_cast<int16_t>(dialog_x_to_pixels(lprc->left, u));
  lprc->right = static_cast<int16_t>(dialog_x_to_pixels(lprc->right, u));
  lprc->top = static_cast<int16_t>(dialog_y_to_pixels(lprc->top, u));
  lprc->bottom = static_cast<int16_t>(dialog_y_to_pixels(lprc->bottom, u));
}
