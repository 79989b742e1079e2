// Walking a dialog's controls in z-order, which is also the tab order, and
// the questions the dialog manager asks of each.
#pragma once

#include <vector>

#include "win16/user.h"

namespace win16 {

DWORD window_style(HWND hwnd);
// The dialog's direct children, front to back.
std::vector<HWND> dialog_controls(HWND dlg);
// The direct child of dlg that holds hwnd (hwnd itself when it is one); 0
// when hwnd is not inside dlg.
HWND dialog_child_holding(HWND dlg, HWND hwnd);
// The top-level window that holds hwnd.
HWND top_level_of(HWND hwnd);

// Shown and enabled by its own style: a hidden dialog's controls still count.
bool control_usable(HWND ctrl);
bool control_is_tab_stop(HWND ctrl);
// The controls of ctrl's group: from the WS_GROUP control at or before it
// up to the next one. Empty when ctrl is not in the dialog.
std::vector<HWND> dialog_group(HWND dlg, HWND ctrl);

UINT dialog_code(HWND ctrl, MSG *msg = nullptr);
bool is_push_button(UINT code);
bool is_radio_button(UINT code);
bool is_auto_radio_button(HWND ctrl);
bool is_checked(HWND button);
// Clicks a check box or radio button the way the Space bar does, which
// also sets the check of the automatic kinds.
void click_like_space(HWND button);

}  // namespace win16
