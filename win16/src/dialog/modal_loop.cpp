#include "dialog/modal_loop.h"

#include "dialog/dialog_controls.h"
#include "dialog/dialog_focus.h"
#include "dialog/dialog_state.h"
#include "win16.h"

namespace win16 {

OwnerDisabled::OwnerDisabled(HWND owner) {
  if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
    owner_ = owner;
    disabled_ = true;
    EnableWindow(owner, FALSE);
  }
}

void OwnerDisabled::restore() {
  if (disabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  disabled_ = false;
}

namespace {

// Ties the loop's outcome to the dialog for as long as both exist.
class RunBinding {
 public:
  RunBinding(HWND dlg, ModalRun &run) : dlg_(dlg) {
    if (DialogState *state = dialog_state(dlg)) {
      run.ended = state->ended;
      run.result = state->result;
      state->run = &run;
    }
  }
  ~RunBinding() {
    if (DialogState *state = dialog_state(dlg_)) state->run = nullptr;
  }
  RunBinding(const RunBinding &) = delete;
  RunBinding &operator=(const RunBinding &) = delete;

 private:
  HWND dlg_;
};

}  // namespace

int run_modal_loop(HWND dlg, HWND owner, int filter_code) {
  ModalRun run;
  RunBinding binding(dlg, run);
  bool idle_messages = !(window_style(dlg) & DS_NOIDLEMSG);
  bool show_tried = false;
  for (;;) {
    if (run.ended || !dialog_state(dlg)) return run.result;
    MSG msg{};
    if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
      // A template without WS_VISIBLE shows once everything before it has
      // been handled.
      if (!IsWindowVisible(dlg) && !show_tried) {
        show_tried = true;
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (IsWindow(dlg)) sync_default_look(dlg);
        continue;
      }
      if (owner && idle_messages && IsWindow(owner))
        SendMessage(owner, WM_ENTERIDLE, static_cast<WPARAM>(filter_code), static_cast<LPARAM>(dlg));
      if (run.ended || !dialog_state(dlg)) continue;
    }
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return run.result;
    }
    if (CallMsgFilter(&msg, filter_code)) continue;
    if (!IsWindow(dlg) || !IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

}  // namespace win16
