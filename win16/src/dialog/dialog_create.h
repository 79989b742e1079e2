// Making a dialog from its template: the window, its font, its controls in
// the template's order, WM_INITDIALOG and the first focus.
#pragma once

#include "win16/resource_table.h"
#include "win16/types.h"

namespace win16 {

// The dialog window, or 0 when it or one of its controls cannot be made.
HWND create_dialog(HINSTANCE instance, const Win16DialogTemplate &tmpl, HWND owner, DLGPROC proc, LPARAM param);

// Looks a template up in the instance's resources; null when there is none.
const Win16DialogTemplate *find_dialog_template(HINSTANCE instance, LPCSTR name);

}  // namespace win16
