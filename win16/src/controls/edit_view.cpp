// The edit control's view: its lines laid out in the format rectangle,
// scrolling to keep the caret in sight, and the queries about lines.
#include <cstring>

#include "controls/edit.h"

namespace win16 {

void Edit::relayout() {
  // Widths are measured once. Without a device context widths_known_ stays false, so the fallback
  // widths serve for now and the next relayout measures again.
  if (!widths_known_) {
    ControlDc dc(hwnd(), draw_font());
    widths_ = measure_char_widths(dc.get());
    line_height_ = line_height(dc.get());
    widths_known_ = dc.get() != 0;
  }
  // Widths and mask must be set before reflow, which wraps by them; the scroll bar comes last
  // because it needs the new line count.
  layout_.set_widths(widths_, masked() ? password_char_ : 0);
  layout_.reflow(text_, multiline(), wraps() ? format_rect().width() : 0);
  update_vbar();
}

Rect Edit::format_rect() const {
  Rect r = client_rect();
  r.left += 1;
  r.right -= 1;
  if (multiline()) {
    r.top += 1;
  } else if (r.height() > line_height_) {
    r.top += (r.height() - line_height_) / 2;
    r.bottom = r.top + line_height_;
  }
  // Keeps the width from going negative in a very narrow control.
  if (r.right < r.left) r.right = r.left;
  return r;
}

int Edit::visible_lines() const { return std::max(1, format_rect().height() / std::max(1, line_height_)); }

void Edit::update_vbar() {
  if (!vbar_) return;
  int last = static_cast<int>(layout_.line_count()) - visible_lines();
  vbar_->set_shown(true);
  vbar_->set_range(last);
  vbar_->set_pos(static_cast<int>(top_line_));
}

void Edit::set_top_line(size_t line) {
  size_t count = layout_.line_count();
  size_t visible = static_cast<size_t>(visible_lines());
  // The last line may not rise above the bottom row: 100 lines with 10 visible allow a top of at
  // most 90.
  size_t last = count > visible ? count - visible : 0;
  line = std::min(line, last);
  if (line == top_line_) return;
  top_line_ = line;
  invalidate();
  if (vbar_) vbar_->set_pos(static_cast<int>(top_line_));
}

void Edit::set_scroll_x(int x) {
  x = std::max(0, x);
  if (x == scroll_x_) return;
  scroll_x_ = x;
  invalidate();
}

void Edit::scroll_to_caret() {
  size_t line = caret_line();
  if (multiline()) {
    size_t visible = static_cast<size_t>(visible_lines());
    if (line < top_line_)
      set_top_line(line);
    else if (line >= top_line_ + visible)
      set_top_line(line - visible + 1);
  }
  int x = layout_.x_of(text_, line, caret_);
  // With width 100 and no scroll, a caret at 100 scrolls the view to 26 and so stands at 74 within
  // it.
  int width = format_rect().width();
  // Sideways the view jumps by a quarter of its width, so that typing and
  // deleting do not scroll at every character.
  if (x < scroll_x_)
    set_scroll_x(x - width / 4);
  else if (x >= scroll_x_ + width)
    set_scroll_x(x - width + 1 + width / 4);
}

void Edit::vscroll(int code, int pos) {
  if (!multiline() || code == SB_ENDSCROLL) return;
  int page = visible_lines();
  int last = static_cast<int>(layout_.line_count()) - page;
  int top = ScrollBar::scrolled_top(code, pos, static_cast<int>(top_line_), page, last);
  // The new top is worked out before the parent is told; if notify answers false, no member is
  // touched again.
  if (notify(EN_VSCROLL)) set_top_line(static_cast<size_t>(top));
}

LRESULT Edit::line_index(int line) const {
  // A negative number asks for the caret's line.
  size_t l = line < 0 ? caret_line() : static_cast<size_t>(line);
  if (l >= layout_.line_count()) return -1;
  return static_cast<LRESULT>(layout_.lines()[l].start);
}

LRESULT Edit::line_length(int pos) const {
  if (!multiline()) return static_cast<LRESULT>(text_.size());
  const auto &lines = layout_.lines();
  if (pos < 0) {
    // The characters on the selection's lines that the selection leaves out.
    const EditLine &first = lines[layout_.line_of(sel_min())];
    const EditLine &last = lines[layout_.line_of(sel_max())];
    // In a line "abcdef" with 2 to 4 selected this is 2 + 2 = 4. The inner minimum covers a
    // selection ending inside the line break, where the unsigned subtraction would wrap round.
    return static_cast<LRESULT>((sel_min() - first.start) +
                                (last.start + last.length - std::min(sel_max(), last.start + last.length)));
  }
  // pos is a character position, not a line number; one beyond the text falls on the last line.
  return static_cast<LRESULT>(lines[layout_.line_of(static_cast<size_t>(pos))].length);
}

LRESULT Edit::line_from_char(int pos) const {
  size_t p = pos < 0 ? sel_min() : static_cast<size_t>(pos);
  return static_cast<LRESULT>(layout_.line_of(std::min(p, text_.size())));
}

LRESULT Edit::get_line(int line, LPARAM buffer) const {
  auto *out = reinterpret_cast<char *>(buffer);
  if (!out) return 0;
  WORD room = 0;
  // The caller puts the buffer's size in its first word, which the copy below overwrites, so it
  // must be read first.
  std::memcpy(&room, out, sizeof room);
  size_t l = multiline() ? static_cast<size_t>(std::max(0, line)) : 0;
  if (l >= layout_.line_count()) return 0;
  const EditLine &el = layout_.lines()[l];
  size_t n = std::min<size_t>(el.length, room);
  // No terminating zero is added; the caller must go by the returned count.
  std::memcpy(out, text_.data() + el.start, n);
  return static_cast<LRESULT>(n);
}

}  // namespace win16
