// Leaving a message at the locked saver.
#include "messages/message_board.h"

#include <stddef.h>
#include <stdlib.h>

#include "resources/resource_ids.h"
#include "shell/shell.h"

MessageBoard theMessageBoard;

LPSTR MessageTextOf(LeftMessage *message) { return message->fromText + lstrlen(message->fromText) + 1; }

static BOOL FieldIsEmpty(HWND hwnd, int id, UINT textId) {
  char text[100];

  if (SendDlgItemMessage(hwnd, id, WM_GETTEXTLENGTH, 0, 0) != 0) return FALSE;
  LoadString(programInstance, textId, text, sizeof text);
  MessageBox(hwnd, text, "Halcyra", MB_OK);
  return TRUE;
}

static void AddToBoard(LeftMessage *message) {
  message->older = theMessageBoard.newest;
  message->newer = NULL;
  if (theMessageBoard.newest) theMessageBoard.newest->newer = message;
  theMessageBoard.newest = message;
}

static void StoreMessage(HWND hwnd) {
  int fromLength = (int)SendDlgItemMessage(hwnd, IDC_LEAVE_FROM, WM_GETTEXTLENGTH, 0, 0);
  int textLength = (int)SendDlgItemMessage(hwnd, IDC_LEAVE_TEXT, WM_GETTEXTLENGTH, 0, 0);
  LeftMessage *message =
      (LeftMessage *)malloc(offsetof(LeftMessage, fromText) + (size_t)fromLength + 1 + (size_t)textLength + 1);

  // Without memory the message is dropped without a word.
  if (!message) return;
  message->timeLeft = dos_time(NULL);
  SendDlgItemMessage(hwnd, IDC_LEAVE_FROM, WM_GETTEXT, (WPARAM)(fromLength + 1), (LPARAM)message->fromText);
  message->fromText[fromLength] = '\0';
  SendDlgItemMessage(hwnd, IDC_LEAVE_TEXT, WM_GETTEXT, (WPARAM)(textLength + 1),
                     (LPARAM)(message->fromText + fromLength + 1));
  message->fromText[fromLength + 1 + textLength] = '\0';
  AddToBoard(message);
}

static BOOL LeaveOk(HWND hwnd) {
  if (FieldIsEmpty(hwnd, IDC_LEAVE_FROM, IDS_NEED_FROM)) return TRUE;
  if (FieldIsEmpty(hwnd, IDC_LEAVE_TEXT, IDS_NEED_MESSAGE)) return TRUE;
  StoreMessage(hwnd);
  EndDialog(hwnd, 1);
  return TRUE;
}

BOOL CALLBACK LeaveMessageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_COMMAND:
      if (wParam == IDOK) return LeaveOk(hwnd);
      if (wParam == IDCANCEL) {
        EndDialog(hwnd, 2);
        return TRUE;
      }
      return FALSE;

    default:
      return FALSE;
  }
}
