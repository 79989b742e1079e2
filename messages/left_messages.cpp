// The "While you were out..." dialog: the messages left, oldest first,
// paged with Previous and Next; only OK closes it.
#include "messages/left_messages.h"

#include "resources/resource_ids.h"
#include "shell/shell.h"

static LeftMessage *shownMessage;

void FormatTimeLine(LPSTR line, int hour, int minute) {
  char separator[5], morning[10], evening[10];
  int twentyFour;

  GetProfileString("Intl", "sTime", ":", separator, sizeof separator);
  GetProfileString("Intl", "s1159", "am", morning, sizeof morning);
  GetProfileString("Intl", "s2359", "pm", evening, sizeof evening);
  twentyFour = (int)GetProfileInt("Intl", "iTime", 0);
  if (twentyFour) {
    wsprintf(line, "%d%s%2.2d %s", hour, (LPSTR)separator, minute, (LPSTR)evening);
    return;
  }
  wsprintf(line, "%d%s%2.2d %s", hour % 12 == 0 ? 12 : hour % 12, (LPSTR)separator, minute,
           (LPSTR)(hour < 12 ? morning : evening));
}

void ShowMessageFields(HWND hwnd, LeftMessage *message) {
  char line[TIME_LINE_BUFFER];
  int32_t timeLeft = message->timeLeft;
  struct dos_tm *local = dos_localtime(&timeLeft);

  FormatTimeLine(line, local ? local->tm_hour : 0, local ? local->tm_min : 0);
  SetDlgItemText(hwnd, IDC_SHOWN_TIME, line);
  SetDlgItemText(hwnd, IDC_SHOWN_FROM, message->fromText);
  SetDlgItemText(hwnd, IDC_SHOWN_TEXT, MessageTextOf(message));
  EnableWindow(GetDlgItem(hwnd, IDC_PREVIOUS_MESSAGE), message->older != NULL);
  EnableWindow(GetDlgItem(hwnd, IDC_NEXT_MESSAGE), message->newer != NULL);
}

static BOOL WhileYouWereOutInit(HWND hwnd) {
  RECT r;

  shownMessage = theMessageBoard.newest;
  while (shownMessage->older) shownMessage = shownMessage->older;
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowMessageFields(hwnd, shownMessage);
  return TRUE;
}

static BOOL WhileYouWereOutCommand(HWND hwnd, WPARAM id) {
  switch (id) {
    case IDOK:
      EndDialog(hwnd, 1);
      return TRUE;
    case IDC_PREVIOUS_MESSAGE:
      // Disabled on the oldest message, so there always is an older one.
      if (!shownMessage->older) return TRUE;
      shownMessage = shownMessage->older;
      ShowMessageFields(hwnd, shownMessage);
      return TRUE;
    case IDC_NEXT_MESSAGE:
      if (!shownMessage->newer) return TRUE;
      shownMessage = shownMessage->newer;
      ShowMessageFields(hwnd, shownMessage);
      return TRUE;
    default:
      // Esc among them: only OK closes the dialog.
      return FALSE;
  }
}

BOOL CALLBACK WhileYouWereOutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      return WhileYouWereOutInit(hwnd);

    case WM_COMMAND:
      return WhileYouWereOutCommand(hwnd, wParam);

    default:
      return FALSE;
  }
}

void ShowLeftMessages(HWND owner) {
  DLGPROC proc;

  if (!theMessageBoard.newest) return;
  proc = (DLGPROC)MakeProcInstance((FARPROC)WhileYouWereOutProc, programInstance);
  if (!proc) return;
  DialogBox(programInstance, MAKEINTRESOURCE(IDD_WHILE_YOU_WERE_OUT), owner, proc);
  FreeProcInstance((FARPROC)proc);
}
