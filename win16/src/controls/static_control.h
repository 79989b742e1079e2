// The "STATIC" class: text, icons, and filled or framed rectangles.
#pragma once

#include "controls/text_control.h"

namespace win16 {

class StaticControl final : public TextControl {
 public:
  StaticControl(HWND hwnd, const CREATESTRUCT &cs);

  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int kind() const { return static_cast<int>(style() & SS_TYPEMASK); }

  // An icon's text is its name, never shown.
  bool shows_text() const override { return kind() != SS_ICON; }

  void create();
  // Returns the icon shown before.
  HICON set_icon(HICON icon);
  void fit_icon();

  void paint() override;
  void paint_text(HDC hdc, const Rect &client);
  void paint_rect(HDC hdc, const Rect &client);
  UINT text_format() const;

  // An SS_ICON's name as its creation gave it: a resource id or a text.
  WORD icon_id_ = 0;
  HICON icon_ = 0;
};

}  // namespace win16
