// Moving the focus the way the dialog manager does: an edit's text is
// selected as it gets the focus, and the push button that Enter would
// press wears the default look.
#pragma once

#include "win16/types.h"

namespace win16 {

void set_dialog_focus(HWND dlg, HWND ctrl);
// Back to the control that had the focus, else the first tab stop; the
// dialog itself keeps it when it has no such control and take_self is set.
void restore_dialog_focus(HWND dlg, bool take_self);
void save_dialog_focus(HWND dlg);
// Gives the default look to the focused push button, or to the default
// button when the focus is elsewhere, and takes it from every other.
void update_default_look(HWND dlg);
// The same, but only when the focus moved since the looks were last set.
void sync_default_look(HWND dlg);

}  // namespace win16
