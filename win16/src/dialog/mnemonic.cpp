#include "dialog/mnemonic.h"

#include <algorithm>
#include <cctype>

#include "dialog/dialog_controls.h"
#include "dialog/dialog_focus.h"
#include "win16.h"

namespace win16 {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool is_label(HWND ctrl, UINT code) {
  if ((code & DLGC_BUTTON) && (window_style(ctrl) & BS_TYPEMASK) == BS_GROUPBOX) return true;
  return (code & DLGC_STATIC) && !(code & DLGC_BUTTON);
}

// Only buttons and labels carry mnemonics; the text of an edit is the
// user's, and is never read here.
char control_mnemonic(HWND ctrl, UINT code) {
  if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return 0;
  bool is_static = (code & DLGC_STATIC) && !(code & DLGC_BUTTON);
  if (is_static) {
    DWORD style = window_style(ctrl);
    if ((style & SS_NOPREFIX) || (style & SS_TYPEMASK) == SS_ICON) return 0;
  }
  char text[256] = {};
  GetWindowText(ctrl, text, sizeof text);
  return mnemonic_of(text);
}

}  // namespace

char mnemonic_of(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return upper(text[i + 1]);
  }
  return 0;
}

HWND find_mnemonic_control(HWND dlg, char ch) {
  if (!ch) return 0;
  ch = upper(ch);
  std::vector<HWND> controls = dialog_controls(dlg);
  int n = static_cast<int>(controls.size());
  auto it = std::find(controls.begin(), controls.end(), dialog_child_holding(dlg, GetFocus()));
  int from = it != controls.end() ? static_cast<int>(it - controls.begin()) : n - 1;
  for (int k = 1; k <= n; ++k) {
    HWND c = controls[(from + k) % n];
    if (!control_usable(c)) continue;
    if (control_mnemonic(c, dialog_code(c)) == ch) return c;
  }
  return 0;
}

void activate_mnemonic(HWND dlg, HWND ctrl) {
  UINT code = dialog_code(ctrl);
  if (is_label(ctrl, code)) {
    if (HWND next = GetNextDlgTabItem(dlg, ctrl, FALSE)) set_dialog_focus(dlg, next);
    return;
  }
  if (is_push_button(code)) {
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(ctrl)), MAKELPARAM(ctrl, BN_CLICKED));
    return;
  }
  set_dialog_focus(dlg, ctrl);
  if (GetFocus() == ctrl) click_like_space(ctrl);
}

}  // namespace win16
