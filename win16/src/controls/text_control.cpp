/*
 * Answers the window text messages from text_, which creation fills and WM_SETTEXT replaces.
 */
#include "controls/text_control.h"

namespace win16 {

TextControl::TextControl(HWND hwnd, const CREATESTRUCT &cs) : Control(hwnd) {
  // A resource id passed as the name is no pointer and must not be read as a string; the text then
  // stays empty.
  if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName)) text_ = cs.lpszName;
}

LRESULT TextControl::default_handling(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      set_text(text_in(lParam));
      // The window manager keeps every window's text as well.
      default_proc(msg, wParam, lParam);
      return TRUE;
    case WM_GETTEXT:
      return copy_text_out(text_, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    default:
      return Control::default_handling(msg, wParam, lParam);
  }
}

void TextControl::set_text(std::string_view text) {
  // Setting an equal text causes no repaint.
  if (text == text_) return;
  text_ = text;
  if (shows_text()) invalidate();
}

}  // namespace win16
