/*
 * Moves the keyboard focus within a dialog and keeps the push buttons' default look in step with
 * it. The shared state is in DialogState: set_dialog_focus and save_dialog_focus record
 * saved_focus, and restore_dialog_focus reads it back. update_default_look notes in look_focus
 * which child held the focus, so that sync_default_look can skip restyling while the focus stays
 * put.
 */
#include "dialog/dialog_focus.h"

#include "dialog/dialog_controls.h"
#include "dialog/dialog_state.h"
#include "win16.h"

namespace win16 {

void set_dialog_focus(HWND dlg, HWND ctrl) {
  if (!ctrl || !IsWindow(ctrl)) return;
  UINT code = dialog_code(ctrl);
  SetFocus(ctrl);
  // SetFocus runs message handlers that may move the focus on; a control that did not keep it is
  // neither selected nor saved.
  if (GetFocus() != ctrl) return;
  if (code & DLGC_HASSETSEL) SendMessage(ctrl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  if (DialogState *state = dialog_state(dlg)) state->saved_focus = ctrl;
  sync_default_look(dlg);
}

void restore_dialog_focus(HWND dlg, bool take_self) {
  DialogState *state = dialog_state(dlg);
  HWND target = state ? state->saved_focus : 0;
  // The saved control may have been destroyed or become unusable since, so it is checked before
  // use.
  if (!target || !IsChild(dlg, target) || !control_usable(target)) target = GetNextDlgTabItem(dlg, 0, FALSE);
  if (target) {
    set_dialog_focus(dlg, target);
  } else if (take_self) {
    SetFocus(dlg);
  }
}

void save_dialog_focus(HWND dlg) {
  HWND focus = GetFocus();
  DialogState *state = dialog_state(dlg);
  if (state && focus && IsChild(dlg, focus)) state->saved_focus = focus;
}

void update_default_look(HWND dlg) {
  DialogState *state = dialog_state(dlg);
  if (!state) return;
  HWND focus = dialog_child_holding(dlg, GetFocus());
  state->look_focus = focus;
  HWND keep = 0;
  if (focus && is_push_button(dialog_code(focus))) {
    keep = focus;
  } else if (state->default_id) {
    HWND def = GetDlgItem(dlg, static_cast<int>(state->default_id));
    if (def && is_push_button(dialog_code(def))) keep = def;
  }
  for (HWND c : dialog_controls(dlg)) {
    UINT code = dialog_code(c);
    if (!is_push_button(code)) continue;
    // Only the button type changes; the other low style bits are carried over.
    DWORD other_bits = window_style(c) & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK);
    if (c == keep && (code & DLGC_UNDEFPUSHBUTTON))
      SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(other_bits | BS_DEFPUSHBUTTON), TRUE);
    else if (c != keep && (code & DLGC_DEFPUSHBUTTON))
      SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(other_bits | BS_PUSHBUTTON), TRUE);
  }
}

void sync_default_look(HWND dlg) {
  DialogState *state = dialog_state(dlg);
  if (!state) return;
  HWND focus = dialog_child_holding(dlg, GetFocus());
  if (focus && focus != state->look_focus) update_default_look(dlg);
}

}  // namespace win16
