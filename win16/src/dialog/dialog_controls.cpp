/*
 * Answers questions about a dialog's controls from the live windows and keeps no state, so each
 * answer holds only until the windows change. Lists come from the z-order, usability and groups
 * from the style bits, and the kind of button from the control's reply to WM_GETDLGCODE.
 */
#include "dialog/dialog_controls.h"

#include <algorithm>

#include "win16.h"

namespace win16 {

DWORD window_style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

std::vector<HWND> dialog_controls(HWND dlg) {
  std::vector<HWND> out;
  if (!IsWindow(dlg)) return out;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

HWND dialog_child_holding(HWND dlg, HWND hwnd) {
  // The dialog itself gives 0, as it is not inside itself.
  if (!dlg || !hwnd || hwnd == dlg || !IsChild(dlg, hwnd)) return 0;
  while (hwnd && GetParent(hwnd) != dlg) hwnd = GetParent(hwnd);
  return hwnd;
}

HWND top_level_of(HWND hwnd) {
  // An owned popup lacks WS_CHILD, so the climb stops there and does not go on to its owner.
  while (hwnd && (window_style(hwnd) & WS_CHILD)) {
    HWND parent = GetParent(hwnd);
    if (!parent) break;
    hwnd = parent;
  }
  return IsWindow(hwnd) ? hwnd : 0;
}

bool control_usable(HWND ctrl) {
  DWORD style = window_style(ctrl);
  return IsWindow(ctrl) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool control_is_tab_stop(HWND ctrl) { return control_usable(ctrl) && (window_style(ctrl) & WS_TABSTOP); }

std::vector<HWND> dialog_group(HWND dlg, HWND ctrl) {
  std::vector<HWND> controls = dialog_controls(dlg);
  // A window nested inside a control counts as that control.
  auto at = std::find(controls.begin(), controls.end(), dialog_child_holding(dlg, ctrl));
  if (at == controls.end()) return {};
  // For controls A, B, C and D with WS_GROUP on A and C, B gives A and B. With no WS_GROUP before
  // it, the group starts at the first control.
  auto first = at;
  while (first != controls.begin() && !(window_style(*first) & WS_GROUP)) --first;
  // Starts one past the control, so that its own WS_GROUP does not end the group.
  auto end = at + 1;
  while (end != controls.end() && !(window_style(*end) & WS_GROUP)) ++end;
  return {first, end};
}

UINT dialog_code(HWND ctrl, MSG *msg) {
  if (!IsWindow(ctrl)) return 0;
  return static_cast<UINT>(SendMessage(ctrl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool is_push_button(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

bool is_radio_button(UINT code) { return (code & DLGC_RADIOBUTTON) != 0; }

bool is_auto_radio_button(HWND ctrl) {
  return is_radio_button(dialog_code(ctrl)) && (window_style(ctrl) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

bool is_checked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED; }

void click_like_space(HWND button) {
  SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
  // The key-down may have destroyed the button. The top two bits of the value mark a key that was
  // down and is now released, and the low word is a repeat count of 1.
  if (IsWindow(button)) SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
}

}  // namespace win16
