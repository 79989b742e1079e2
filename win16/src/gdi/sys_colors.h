// The system colours of the Windows 3.1 default colour scheme.
#pragma once

#include "win16/gdi.h"

namespace win16 {

constexpr int kSysColorCount = COLOR_BTNHIGHLIGHT + 1;

inline bool is_sys_color(int index) { return index >= 0 && index < kSysColorCount; }
// RGB(0,0,0) for an index that names no colour, as GetSysColor answers.
COLORREF sys_color(int index);

}  // namespace win16
