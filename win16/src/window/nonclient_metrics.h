// The sizes of the parts of a window's frame, in the Windows 3.1 look.
#pragma once

#include "window/window.h"

namespace win16 {

constexpr int kBorder = 1;          // WS_BORDER
constexpr int kDialogFrame = 4;     // WS_DLGFRAME, DS_MODALFRAME
constexpr int kThickFrame = 4;      // WS_THICKFRAME
constexpr int kCaptionBar = 18;     // the bar itself, inside the frame
constexpr int kCaptionHeight = 20;  // SM_CYCAPTION: the bar with its lines
constexpr int kScrollBarSize = 17;  // SM_CXVSCROLL, SM_CYHSCROLL
constexpr int kIconSize = 32;

inline bool has_caption(const Window &w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

inline bool has_dialog_frame(const Window &w) {
  return (w.ex_style & WS_EX_DLGMODALFRAME) || ((w.style & WS_DLGFRAME) && !(w.style & WS_BORDER));
}

// Thickness of the frame around the caption and client area.
inline int frame_width(const Window &w) {
  if (has_dialog_frame(w)) return kDialogFrame;
  if (w.style & WS_THICKFRAME) return kThickFrame;
  if (w.style & (WS_BORDER | WS_DLGFRAME)) return kBorder;
  return 0;
}

}  // namespace win16
