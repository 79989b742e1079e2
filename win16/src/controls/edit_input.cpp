// The edit control's keyboard and mouse.
#include "controls/edit.h"

namespace win16 {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Each case turns the key into a caret position, then passes it to move_caret or erase; shift
// extends the selection instead of dropping it.
void Edit::key_down(WPARAM vk, LPARAM key_data) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool multi = multiline();
  // Moving up and down keeps the column the caret started from.
  bool vertical = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
  // -1 means no column is recorded, so the next vertical move measures it afresh.
  if (!vertical) goal_x_ = -1;
  switch (vk) {
    case VK_LEFT:
      // A plain arrow first collapses a selection to its edge: with anchor 2 and caret 5, Left
      // goes to 2 and Right to 5, Ctrl or not.
      if (!shift && anchor_ != caret_)
        move_caret(sel_min(), false);
      else
        move_caret(ctrl ? word_left(caret_) : prev_pos(caret_), shift);
      break;
    case VK_RIGHT:
      if (!shift && anchor_ != caret_)
        move_caret(sel_max(), false);
      else
        move_caret(ctrl ? word_right(caret_) : next_pos(caret_), shift);
      break;
    case VK_UP:
    case VK_DOWN:
      // The second call sees a sideways key, so it also drops goal_x_.
      if (!multi) return key_down(vk == VK_UP ? VK_LEFT : VK_RIGHT, key_data);
      move_vertically(vk == VK_UP ? -1 : 1, shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (!multi) return;
      move_vertically(vk == VK_PRIOR ? -visible_lines() : visible_lines(), shift);
      break;
    case VK_HOME:
      move_caret(ctrl || !multi ? 0 : layout_.lines()[caret_line()].start, shift);
      break;
    case VK_END:
      move_caret(ctrl || !multi ? text_.size() : line_end(caret_line()), shift);
      break;
    case VK_DELETE:
      if (read_only()) {
        MessageBeep(0);
        break;
      }
      if (anchor_ != caret_)
        erase(sel_min(), sel_max());
      else
        erase(caret_, next_pos(caret_));
      break;
    default:
      break;
  }
}

void Edit::char_typed(char c) {
  auto u = static_cast<unsigned char>(c);
  goal_x_ = -1;
  if (u == '\b') {
    if (read_only()) {
      MessageBeep(0);
    } else if (anchor_ != caret_) {
      erase(sel_min(), sel_max());
    } else {
      erase(prev_pos(caret_), caret_);
    }
    return;
  }
  // Ctrl+Enter types a line feed where Enter types a carriage return.
  if (u == '\r' || u == '\n') {
    if (multiline()) replace_selection("\r\n", true);
    return;
  }
  if (u == '\t') {
    if (multiline()) replace_selection("\t", true);
    return;
  }
  // The unsigned copy matters: as a signed char, accented letters from 0x80 up would be negative
  // and be dropped here.
  if (u < 0x20 || u == 0x7F) return;
  // With both styles set lower case wins, being applied last.
  if (style() & ES_UPPERCASE) c = ansi_upper(c);
  if (style() & ES_LOWERCASE) c = ansi_lower(c);
  replace_selection(std::string_view(&c, 1), true);
}

void Edit::move_caret(size_t pos, bool extend) { set_selection(extend ? anchor_ : pos, pos); }

void Edit::move_vertically(int lines, bool extend) {
  size_t line = caret_line();
  // Later vertical moves reuse this column, so a short line passed on the way does not shorten it.
  if (goal_x_ < 0) goal_x_ = layout_.x_of(text_, line, caret_);
  long last = static_cast<long>(layout_.line_count()) - 1;
  auto target = static_cast<size_t>(std::clamp(static_cast<long>(line) + lines, 0L, last));
  // At a wrap, pos_at may answer the position that begins the next line; line_end keeps the caret
  // on the target line.
  move_caret(std::min(layout_.pos_at(text_, target, goal_x_), line_end(target)), extend);
}

size_t Edit::prev_pos(size_t pos) const {
  if (pos == 0) return 0;
  // A line break counts as one step: in "a\r\nb" position 3 goes back to 1, and next_pos takes 1
  // to 3.
  if (multiline() && pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
  return pos - 1;
}

size_t Edit::next_pos(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (multiline() && text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// Skips blanks, then the word before them: in "ab  cd" 6 goes to 4, and 4 goes to 0.
size_t Edit::word_left(size_t pos) const {
  while (pos > 0 && is_blank(text_[pos - 1])) --pos;
  while (pos > 0 && !is_blank(text_[pos - 1])) --pos;
  return pos;
}

size_t Edit::word_right(size_t pos) const {
  while (pos < text_.size() && !is_blank(text_[pos])) ++pos;
  while (pos < text_.size() && is_blank(text_[pos])) ++pos;
  return snap(pos);
}

size_t Edit::line_end(size_t line) const {
  const EditLine &l = layout_.lines()[line];
  // A hard break has next at end + 2, and the last line ends with the text, so neither counts as
  // wrapped. A wrapped line of characters 0 to 5 answers 5, not 6.
  size_t end = l.start + l.length;
  // At a wrap the end of a line is the start of the next: stop before it.
  bool wrapped = l.next == end && end < text_.size();
  return wrapped && l.length > 0 ? end - 1 : end;
}

size_t Edit::pos_from_point(Point p) const {
  Rect area = format_rect();
  long line = 0;
  if (multiline()) {
    long top = static_cast<long>(top_line_);
    // Division rounds toward zero and would put a point just above the area on the top line; one
    // line higher lets a drag reach text above the view.
    line = p.y < area.top ? top - 1 : top + (p.y - area.top) / std::max(1, line_height_);
    line = std::clamp(line, 0L, static_cast<long>(layout_.line_count()) - 1);
  }
  auto l = static_cast<size_t>(line);
  return std::min(layout_.pos_at(text_, l, p.x - area.left + scroll_x_), line_end(l));
}

void Edit::mouse_down(Point p, bool shift) {
  // If the focus is not gained, selection and capture stay untouched.
  if (!enabled() || !take_focus()) return;
  size_t pos = pos_from_point(p);
  goal_x_ = -1;
  set_selection(shift ? anchor_ : pos, pos);
  tracking_ = true;
  // With the capture, moves and the button's release arrive even outside the window.
  SetCapture(hwnd());
}

void Edit::mouse_move(Point p) {
  if (vbar_ && vbar_->dragging()) {
    vbar_->drag(p);
  } else if (tracking_) {
    set_selection(anchor_, pos_from_point(p));
  }
}

void Edit::mouse_up() {
  if (vbar_ && vbar_->dragging()) {
    vbar_->release();
  } else if (tracking_) {
    tracking_ = false;
    ReleaseCapture();
  }
}

// Grows both ways from the nearest caret position: in "ab cd" position 1 selects 0 to 2. Between
// two blanks the selection is empty.
void Edit::select_word(Point p) {
  if (!enabled()) return;
  size_t pos = pos_from_point(p);
  size_t from = pos, to = pos;
  while (from > 0 && !is_blank(text_[from - 1])) --from;
  while (to < text_.size() && !is_blank(text_[to])) ++to;
  set_selection(from, to);
}

void Edit::cancel_tracking() {
  if (vbar_) vbar_->cancel();
  // Another window may have taken the capture since; it must not lose it here.
  if (tracking_ && GetCapture() == hwnd()) ReleaseCapture();
  tracking_ = false;
}

}  // namespace win16
