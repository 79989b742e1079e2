// F1 in any dialog of the program becomes the registered help message,
// posted to the dialog's top-level window.
#include "shell/shell.h"

extern "C" LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam) {
  MSG FAR *msg = (MSG FAR *)lParam;
  HWND target;
  HWND parent;

  if (code < 0) return DefHookProc(code, wParam, lParam, &previousHook);
  if (code != MSGF_DIALOGBOX) return 0;
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1) return DefHookProc(code, wParam, lParam, &previousHook);

  // A key addressed to no window has nowhere to post help to.
  if (!IsWindow(msg->hwnd)) return DefHookProc(code, wParam, lParam, &previousHook);
  target = msg->hwnd;
  while (GetWindowLong(target, GWL_STYLE) & WS_CHILD) {
    parent = (HWND)GetWindowWord(target, GWW_HWNDPARENT);
    if (!parent) break;
    target = parent;
  }
  PostMessage(target, helpMessage, 0, 0);
  return 1;
}
