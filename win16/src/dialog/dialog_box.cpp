// Modal dialogs: DialogBox runs the dialog's own loop until EndDialog.
#include <string>

#include "common/trace.h"
#include "dialog/dialog_controls.h"
#include "dialog/dialog_create.h"
#include "dialog/dialog_state.h"
#include "dialog/modal_loop.h"
#include "system.h"
#include "win16.h"

namespace win16 {

namespace {

std::string caption_of(HWND hwnd) {
  if (!hwnd) return {};
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TraceField template_field(const Win16DialogTemplate &tmpl) {
  if (tmpl.name) return {"name", tmpl.name};
  return {"id", static_cast<int>(tmpl.id)};
}

}  // namespace

}  // namespace win16

using namespace win16;

int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit) {
  const Win16DialogTemplate *tmpl = find_dialog_template(hinst, lpszDlgTemp);
  if (!tmpl) return -1;
  if (hwndOwner && !IsWindow(hwndOwner)) hwndOwner = 0;
  HWND owner = top_level_of(hwndOwner);
  Trace &trace = System::get().trace();
  trace.write("dialog start", {template_field(*tmpl), {"owner", caption_of(owner)}});

  OwnerDisabled owner_disabled(owner);
  HWND dlg = create_dialog(hinst, *tmpl, owner, dlgprc, lParamInit);
  int result = -1;
  if (dlg) {
    result = run_modal_loop(dlg, owner, MSGF_DIALOGBOX);
    // The owner is enabled before the dialog goes, so that the activation
    // passes back to it.
    owner_disabled.restore();
    if (IsWindow(dlg)) DestroyWindow(dlg);
  }
  trace.write("dialog end", {template_field(*tmpl), {"result", result}});
  return result;
}

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
  return DialogBoxParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

void WINAPI EndDialog(HWND hwndDlg, int nResult) {
  DialogState *state = dialog_state(hwndDlg);
  if (!state) return;
  state->result = nResult;
  state->ended = true;
  if (state->run) {
    state->run->result = nResult;
    state->run->ended = true;
  }
  // The modal loop destroys the dialog once the message at hand is done.
  ShowWindow(hwndDlg, SW_HIDE);
}
