// The "STATIC" class: text, icons, and filled or framed rectangles.
#pragma once

#include <string>

#include "controls/control.h"

namespace win16 {

class StaticControl final : public Control {
 public:
  StaticControl(HWND hwnd, const CREATESTRUCT &cs);

  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int kind() const { return static_cast<int>(style() & SS_TYPEMASK); }

  void create();
  void set_text(std::string_view text);
  // Returns the icon shown before.
  HICON set_icon(HICON icon);
  void fit_icon();

  void paint();
  void paint_text(HDC hdc, const Rect &client);
  void paint_rect(HDC hdc, const Rect &client);
  UINT text_format() const;

  std::string text_;
  // An SS_ICON's name as its creation gave it: a resource id or a text.
  WORD icon_id_ = 0;
  HICON icon_ = 0;
};

}  // namespace win16
