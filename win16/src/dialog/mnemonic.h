// The '&' mnemonics in control texts ("&Yes": Alt+Y, or Y alone where the
// focus takes no characters).
#pragma once

#include <string_view>

#include "win16/types.h"

namespace win16 {

// The upper-cased character after a single '&'; 0 when there is none.
char mnemonic_of(std::string_view text);

// The next usable button or label after the focus, in z-order and
// wrapping, whose mnemonic is ch; 0 when none has it.
HWND find_mnemonic_control(HWND dlg, char ch);

// What the mnemonic does: a push button is pressed, a check box or radio
// button takes the focus and is clicked, a label hands the focus on to the
// next tab stop after it.
void activate_mnemonic(HWND dlg, HWND ctrl);

}  // namespace win16
