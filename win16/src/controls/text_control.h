// What a button and a static control share: the window text they show. Each
// keeps a copy to paint from, so that painting asks the window manager for
// nothing, and answers the text and font messages from it.
#pragma once

#include <string>
#include <string_view>

#include "controls/control.h"

namespace win16 {

class TextControl : public Control {
 public:
  TextControl(HWND hwnd, const CREATESTRUCT &cs);

 protected:
  const std::string &text() const { return text_; }

  // WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH; every other message goes
  // to the handling that all controls share.
  LRESULT default_handling(UINT msg, WPARAM wParam, LPARAM lParam);

  // Whether the text appears on the screen, so that a new text redraws.
  virtual bool shows_text() const { return true; }

 private:
  void set_text(std::string_view text);

  std::string text_;
};

}  // namespace win16
