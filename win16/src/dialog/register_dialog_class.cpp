#include "dialog/register_dialog_class.h"

#include "win16.h"

namespace win16 {

void register_dialog_class() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  // DefDlgProc is the class's procedure: it calls each dialog's own
  // procedure and does the rest.
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // No background brush: DefDlgProc erases with what WM_CTLCOLOR gives.
  wc.hbrBackground = 0;
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
}

}  // namespace win16
