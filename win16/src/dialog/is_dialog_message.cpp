// The dialog manager's keyboard: Tab and the arrows move the focus, Enter
// and Esc answer for the buttons, mnemonics reach the control they name.
#include "dialog/dialog_controls.h"
#include "dialog/dialog_focus.h"
#include "dialog/mnemonic.h"
#include "win16.h"

namespace win16 {

namespace {

// The keyboard's way into a control: an automatic radio button that takes
// the focus so is chosen, as the Space bar would choose it.
void move_focus(HWND dlg, HWND to) {
  if (!to) return;
  set_dialog_focus(dlg, to);
  if (GetFocus() == to && is_auto_radio_button(to) && !is_checked(to)) click_like_space(to);
}

// Tab takes a group of radio buttons as one stop, and enters it at its
// checked button.
HWND next_tab_stop(HWND dlg, bool previous) {
  HWND from = dialog_child_holding(dlg, GetFocus());
  if (from && is_radio_button(dialog_code(from))) {
    std::vector<HWND> group = dialog_group(dlg, from);
    from = previous ? group.front() : group.back();
  }
  HWND next = GetNextDlgTabItem(dlg, from, previous);
  if (!next || !is_radio_button(dialog_code(next))) return next;
  for (HWND c : dialog_group(dlg, next))
    if (control_usable(c) && is_radio_button(dialog_code(c)) && is_checked(c)) return c;
  return next;
}

void press_default_button(HWND dlg) {
  HWND focus = dialog_child_holding(dlg, GetFocus());
  HWND button = 0;
  UINT id = IDOK;
  if (focus && is_push_button(dialog_code(focus))) {
    button = focus;
    id = static_cast<UINT>(GetDlgCtrlID(focus));
  } else {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
    button = GetDlgItem(dlg, static_cast<int>(static_cast<int16_t>(id)));
  }
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void press_cancel(HWND dlg) {
  HWND cancel = GetDlgItem(dlg, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

bool handle_key(HWND dlg, MSG &msg) {
  UINT code = dialog_code(msg.hwnd, &msg);
  if (code & DLGC_WANTMESSAGE) return false;
  switch (msg.wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      move_focus(dlg, next_tab_stop(dlg, GetKeyState(VK_SHIFT) < 0));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      move_focus(dlg, GetNextDlgGroupItem(dlg, GetFocus(), msg.wParam == VK_LEFT || msg.wParam == VK_UP));
      return true;
    case VK_RETURN:
      press_default_button(dlg);
      return true;
    case VK_ESCAPE:
      press_cancel(dlg);
      return true;
    default:
      return false;
  }
}

bool handle_char(HWND dlg, MSG &msg, bool alt) {
  auto ch = static_cast<unsigned char>(msg.wParam);
  if (ch < ' ') return false;
  if (!alt && (dialog_code(msg.hwnd, &msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) return false;
  HWND target = find_mnemonic_control(dlg, static_cast<char>(ch));
  if (!target) return false;
  activate_mnemonic(dlg, target);
  return true;
}

}  // namespace

}  // namespace win16

using namespace win16;

BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG *lpmsg) {
  if (!lpmsg || !IsWindow(hwndDlg)) return FALSE;
  if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd)) return FALSE;
  bool handled = false;
  switch (lpmsg->message) {
    case WM_KEYDOWN:
      handled = handle_key(hwndDlg, *lpmsg);
      break;
    case WM_CHAR:
      handled = handle_char(hwndDlg, *lpmsg, false);
      break;
    case WM_SYSCHAR:
      handled = handle_char(hwndDlg, *lpmsg, true);
      break;
    default:
      break;
  }
  if (!handled) {
    TranslateMessage(lpmsg);
    DispatchMessage(lpmsg);
  }
  // A click or the dialog procedure may have moved the focus onto a button.
  if (IsWindow(hwndDlg)) sync_default_look(hwndDlg);
  return TRUE;
}
