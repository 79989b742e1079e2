// Registers the dialog class, whose window procedure is DefDlgProc; the
// window manager calls it at start-up.
#pragma once

namespace win16 {
void register_dialog_class();
}
