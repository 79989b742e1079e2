// What the dialog manager keeps for one dialog window, in the window's own
// object: the procedure (a pointer, too wide for the 32-bit DWL_DLGPROC
// slot here), the font, the modal loop's end flag and the focus to restore.
#pragma once

#include "gdi/dialog_base_units.h"
#include "window/window_object.h"
#include "win16/user.h"

namespace win16 {

// A modal loop's outcome, kept by the loop so that it outlives the window.
struct ModalRun {
  bool ended = false;
  int result = 0;
};

class DialogState : public WindowObject {
 public:
  DialogState() = default;
  DialogState(const DialogState &) = delete;
  DialogState &operator=(const DialogState &) = delete;
  ~DialogState() override;

  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool owns_font = false;
  DialogBaseUnits units;

  // The control that gets the focus back when the dialog is activated.
  HWND saved_focus = 0;
  // DM_SETDEFID's id; 0 when the dialog has no default button.
  UINT default_id = 0;
  // The focus for which the push buttons' default looks were last set.
  HWND look_focus = 0;

  // The lParam that WM_INITDIALOG carried, for the layer's own dialogs.
  LPARAM init_param = 0;

  bool ended = false;
  int result = 0;
  ModalRun *run = nullptr;  // set while a modal loop runs for the dialog
};

DialogState *dialog_state(HWND hwnd);
// The dialog's state, made on first use for a window of a dialog class.
DialogState *ensure_dialog_state(HWND hwnd);

}  // namespace win16
