// The saver's way of running the prompt: the prompt's "Leave A Message"
// button opens the leave-a-message dialog, and the prompt lets it take the
// activation while it is up.
#include "messages/message_board.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"
#include "shell/shell.h"

int16_t LeaveMessageOpen;

// The prompt's own procedure, reached through its instance while it runs.
static DLGPROC getPassword;

static void LeaveMessage(HWND hwnd) {
  DLGPROC proc = (DLGPROC)MakeProcInstance((FARPROC)LeaveMessageProc, programInstance);

  if (!proc) return;
  DialogBox(programInstance, MAKEINTRESOURCE(IDD_LEAVE_MESSAGE), hwnd, proc);
  FreeProcInstance((FARPROC)proc);
}

BOOL CALLBACK UnlockPromptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      if (LeaveMessageOpen && wParam == 0) return FALSE;
      return getPassword(hwnd, message, wParam, lParam);

    case WM_COMMAND:
      if (wParam != IDC_LEAVE_MESSAGE) return getPassword(hwnd, message, wParam, lParam);
      LeaveMessageOpen = TRUE;
      LeaveMessage(hwnd);
      LeaveMessageOpen = FALSE;
      EndDialog(hwnd, 2);
      return TRUE;

    default:
      return getPassword(hwnd, message, wParam, lParam);
  }
}

int RunUnlockPrompt(HWND owner) {
  int result;

  getPassword = (DLGPROC)MakeProcInstance((FARPROC)DLGGETPASSWORD, programInstance);
  if (!getPassword) return 0;
  result = DialogBox(programInstance, MAKEINTRESOURCE(IDD_PASSWORD_PROMPT), owner, UnlockPromptProc);
  FreeProcInstance((FARPROC)getPassword);
  getPassword = NULL;
  return result == 1 ? 1 : 0;
}
