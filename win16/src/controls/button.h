// The "BUTTON" class: push buttons, check boxes, radio buttons and group
// boxes.
#pragma once

#include "controls/text_control.h"

namespace win16 {

class Button final : public TextControl {
 public:
  Button(HWND hwnd, const CREATESTRUCT &cs);

  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

  int kind() const { return static_cast<int>(style() & BS_TYPEMASK); }
  int check() const { return check_; }
  bool pushed() const { return pushed_; }

 private:
  bool is_push_button() const;
  bool is_check_box() const;
  bool is_radio() const;
  bool is_group_box() const { return kind() == BS_GROUPBOX; }

  // Setters return early when nothing changes, and redraw when it did.
  void set_check(int state);
  void set_pushed(bool pushed);
  void set_kind(int kind, bool redraw);

  // What a click does once the mouse or the space bar lets go inside.
  void click();
  void uncheck_group_siblings();
  // False when the control went with the change of focus.
  bool press_mouse();
  void move_mouse(Point p);
  void release_mouse();
  // The Space bar clicks as the mouse does.
  void key_down(WPARAM vk, LPARAM key_data) override;
  void key_up(WPARAM vk) override;
  void cancel_tracking() override;

  LRESULT dialog_code() const;
  LRESULT state() const;

  void paint() override;
  void paint_push_button(HDC hdc, const Rect &client);
  void paint_check_or_radio(HDC hdc, const Rect &client);
  void paint_group_box(HDC hdc, const Rect &client);
  // The caption's size, at (0, 0).
  Rect caption_size(HDC hdc) const;
  // The caption at `where`, with the focus frame around it while the
  // button has the focus, kept inside `bounds`.
  void draw_caption(HDC hdc, const Rect &where, const Rect &bounds) const;

  int check_ = 0;
  bool pushed_ = false;
  bool mouse_down_ = false;
  bool key_down_ = false;
};

}  // namespace win16
