// The nested message loop of a modal dialog or message box.
#pragma once

#include "win16/types.h"

namespace win16 {

// Disables the owner while a modal window is up and enables it again after,
// unless it was disabled already.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND owner);
  ~OwnerDisabled() { restore(); }
  OwnerDisabled(const OwnerDisabled &) = delete;
  OwnerDisabled &operator=(const OwnerDisabled &) = delete;
  void restore();

 private:
  HWND owner_ = 0;
  bool disabled_ = false;
};

// Runs messages until EndDialog is called for dlg (its result is returned)
// or WM_QUIT arrives (posted again for the loop outside). filter_code is
// what the message-filter hooks are told: MSGF_DIALOGBOX or MSGF_MESSAGEBOX.
int run_modal_loop(HWND dlg, HWND owner, int filter_code);

}  // namespace win16
