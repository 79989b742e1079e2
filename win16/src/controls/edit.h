// The "EDIT" class: single-line and multi-line text fields, with password
// masking, read-only and case-converting kinds, selection and scrolling.
// The text stays inside the control: it reaches nothing but WM_GETTEXT,
// EM_GETLINE and the screen (masked for a password).
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "controls/control.h"
#include "controls/edit_layout.h"
#include "controls/scroll_bar.h"

namespace win16 {

class Edit final : public Control {
 public:
  // What the user may type before EM_LIMITTEXT says otherwise, and what
  // EM_LIMITTEXT 0 allows, as in Windows 3.1.
  static constexpr size_t kDefaultLimit = 30000;
  static constexpr size_t kMaximumLimit = 65535;

  Edit(HWND hwnd, const CREATESTRUCT &cs);
  ~Edit() override;

  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool multiline() const { return (style() & ES_MULTILINE) != 0; }
  bool read_only() const { return (style() & ES_READONLY) != 0; }
  bool masked() const { return password_char_ != 0 && !multiline(); }
  bool wraps() const { return multiline() && !(style() & ES_AUTOHSCROLL); }

  // ---- text and selection (edit.cpp) ----
  LRESULT nc_create(WPARAM wParam, LPARAM lParam);
  void focus_changed() override;
  void font_changed(bool redraw) override;
  void set_text(std::string_view text);
  // Replaces the selection. A change the user makes beeps when refused;
  // every refusal for want of room sends EN_MAXTEXT. Each notifies, and the
  // parent may destroy the control meanwhile: nothing may follow a call.
  void replace_selection(std::string_view text, bool by_user);
  void refuse(bool beep);
  void erase(size_t from, size_t to);
  bool fits(std::string_view candidate) const;
  void changed();
  size_t sel_min() const { return std::min(anchor_, caret_); }
  size_t sel_max() const { return std::max(anchor_, caret_); }
  void set_selection(size_t anchor, size_t caret, bool scroll = true);
  size_t snap(size_t pos) const;
  void set_limit(size_t limit) { limit_ = limit; }
  void set_password_char(char c);
  void set_read_only(bool read_only);
  // A password field leaves none of its text behind in memory it gives up.
  void forget(std::string &text) const;

  // ---- layout and scrolling (edit_view.cpp) ----
  void relayout();
  Rect format_rect() const;
  int visible_lines() const;
  size_t caret_line() const { return layout_.line_of(caret_); }
  void scroll_to_caret();
  void set_top_line(size_t line);
  void set_scroll_x(int x);
  void vscroll(int code, int pos);
  void update_vbar();

  // ---- line queries (edit_view.cpp) ----
  LRESULT line_index(int line) const;
  LRESULT line_length(int pos) const;
  LRESULT line_from_char(int pos) const;
  LRESULT get_line(int line, LPARAM buffer) const;

  LRESULT dialog_code(LPARAM msg) const;

  // ---- keyboard and mouse (edit_input.cpp) ----
  void key_down(WPARAM vk, LPARAM key_data) override;
  void char_typed(char c) override;
  void move_caret(size_t pos, bool extend);
  void move_vertically(int lines, bool extend);
  size_t prev_pos(size_t pos) const;
  size_t next_pos(size_t pos) const;
  size_t word_left(size_t pos) const;
  size_t word_right(size_t pos) const;
  size_t line_end(size_t line) const;
  size_t pos_from_point(Point p) const;
  void mouse_down(Point p, bool shift);
  void mouse_move(Point p);
  void mouse_up();
  void select_word(Point p);
  void cancel_tracking() override;

  // ---- painting (edit_paint.cpp) ----
  void paint() override;
  void paint_line(HDC hdc, size_t line, int y, COLORREF text_color) const;
  void paint_run(HDC hdc, size_t line, size_t from, size_t to, int y, bool selected) const;

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = kDefaultLimit;
  bool modified_ = false;
  char password_char_ = 0;
  bool tracking_ = false;
  int goal_x_ = -1;  // the column kept while the caret moves up and down
  int scroll_x_ = 0;
  size_t top_line_ = 0;
  int line_height_ = 16;
  bool widths_known_ = false;
  CharWidths widths_;
  EditLayout layout_;
  std::optional<ScrollBar> vbar_;
};

}  // namespace win16
