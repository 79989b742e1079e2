// Registers the dialog class, whose window procedure is DefDlgProc; the
// window manager calls it at start-up.
#pragma once

namespace win16 {

// The class of a dialog whose template names none.
inline constexpr char kDialogClass[] = "#32770";

void register_dialog_class();

}  // namespace win16
