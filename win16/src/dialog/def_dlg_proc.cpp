// The dialog class's window procedure: the dialog procedure first, then the
// dialog manager's own handling of what it left.
#include "dialog/dialog_controls.h"
#include "dialog/dialog_focus.h"
#include "dialog/dialog_state.h"
#include "win16.h"

namespace win16 {

namespace {

// Messages whose answer is the dialog procedure's own return value; for the
// rest a procedure that handles a message leaves its answer in DWL_MSGRESULT.
bool answers_directly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

// A brush handle 0x9000 that came back as a negative BOOL would otherwise widen to 0xFFFF9000.
LRESULT direct_answer(UINT msg, BOOL r) {
  // Handles come back as 16-bit numbers, not as signed values.
  if (msg == WM_CTLCOLOR || msg == WM_QUERYDRAGICON) return static_cast<uint16_t>(r);
  return r;
}

LRESULT erase_background(HWND hwnd, HDC hdc) {
  // The message goes to the dialog itself, so its own procedure can choose the brush; a null
  // answer falls back to the window colour.
  HBRUSH brush = static_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

// A disabled Cancel button blocks closing with a beep. With no such button, cancel is 0 and the
// command is posted all the same, so the dialog procedure can still act on it. Posting lets
// WM_CLOSE return first.
void close_as_cancel(HWND hwnd) {
  HWND cancel = GetDlgItem(hwnd, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

void next_control(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HWND target = 0;
  // A nonzero low word means that wParam is the control's handle; otherwise wParam is a direction,
  // nonzero for the previous tab stop and 0 for the next.
  if (LOWORD(lParam)) {
    target = static_cast<HWND>(wParam);
  } else {
    target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
  }
  // A null target or a window outside the dialog leaves the focus alone.
  if (target && IsChild(hwnd, target)) set_dialog_focus(hwnd, target);
}

LRESULT set_default_id(HWND hwnd, DialogState *state, WPARAM id) {
  if (!state) return FALSE;
  state->default_id = id;
  update_default_look(hwnd);
  return TRUE;
}

LRESULT default_handling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState *state = dialog_state(hwnd);
  switch (msg) {
    case WM_ERASEBKGND:
      return erase_background(hwnd, static_cast<HDC>(wParam));
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        save_dialog_focus(hwnd);
      } else {
        restore_dialog_focus(hwnd, true);
      }
      return 0;
    case WM_SETFOCUS:
      restore_dialog_focus(hwnd, false);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) save_dialog_focus(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CLOSE:
      close_as_cancel(hwnd);
      return 0;
    case WM_NEXTDLGCTL:
      next_control(hwnd, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return state ? state->font : 0;
    case DM_GETDEFID:
      // The id is in the low word and the DC_HASDEFID mark in the high word, so an id of 0 counts
      // as having no default.
      return state && state->default_id ? MAKELONG(state->default_id, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      return set_default_id(hwnd, state, wParam);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

}  // namespace win16

using namespace win16;

LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Only WM_NCCREATE may create the state. For other messages it can be null, and they then go
  // straight to the default handling.
  DialogState *state = uMsg == WM_NCCREATE ? ensure_dialog_state(hwndDlg) : dialog_state(hwndDlg);
  if (state && state->proc) {
    DLGPROC proc = state->proc;
    // Cleared for each message, so that a procedure that returns TRUE without setting an answer
    // gives 0 and not the answer to an earlier message.
    SetWindowLong(hwndDlg, DWL_MSGRESULT, 0);
    BOOL handled = proc(hwndDlg, uMsg, wParam, lParam);
    if (handled) {
      if (answers_directly(uMsg)) return direct_answer(uMsg, handled);
      // The procedure may have destroyed the dialog, and its window data can then no longer be
      // read.
      return IsWindow(hwndDlg) ? GetWindowLong(hwndDlg, DWL_MSGRESULT) : 0;
    }
    if (!IsWindow(hwndDlg)) return 0;
  }
  // The state is looked up again in there, so the pointer fetched before the procedure ran is not
  // used after it.
  return default_handling(hwndDlg, uMsg, wParam, lParam);
}
