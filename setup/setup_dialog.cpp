// Placeholder until the setup dialog comes: the dialog shows and ends on
// OK or Cancel, changing nothing.
#include "setup/setup_dialog.h"

extern "C" BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(hwnd, wParam == IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
