// The list box's keyboard and mouse.
#include <algorithm>

#include "controls/list_box.h"

namespace win16 {

void ListBox::key_down(WPARAM vk, LPARAM) {
  if (count() == 0) return;
  // With no selection the first key selects the line with the focus frame.
  int from = selection_ >= 0 ? selection_ : caret_;
  int step = selection_ >= 0 ? 1 : 0;
  int page = std::max(1, visible_count() - 1);
  int target;
  switch (vk) {
    case VK_UP:
      target = from - step;
      break;
    case VK_DOWN:
      target = from + step;
      break;
    case VK_PRIOR:
      target = from - page * step;
      break;
    case VK_NEXT:
      target = from + page * step;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count() - 1;
      break;
    default:
      return;
  }
  select_by_user(std::clamp(target, 0, count() - 1));
}

void ListBox::char_typed(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || count() == 0) return;
  // A letter jumps to the next line that starts with it, round to the top.
  int from = selection_ >= 0 ? selection_ : caret_ - 1;
  LRESULT found = find_string(from, std::string_view(&c, 1));
  if (found != LB_ERR) select_by_user(static_cast<int>(found));
}

void ListBox::mouse_down(Point p) {
  if (!enabled() || !take_focus()) return;
  tracking_ = true;
  SetCapture(hwnd());
  select_by_user(item_at(p));
}

void ListBox::mouse_move(Point p) {
  if (vbar_.dragging()) {
    vbar_.drag(p);
    return;
  }
  if (!tracking_ || count() == 0) return;
  // Dragging past either end scrolls the list a line at a time.
  select_by_user(std::clamp(item_at(p), std::max(0, top_ - 1), std::min(count() - 1, top_ + visible_count())));
}

void ListBox::mouse_up() {
  if (vbar_.dragging()) {
    vbar_.release();
    return;
  }
  if (!tracking_) return;
  tracking_ = false;
  ReleaseCapture();
}

void ListBox::double_click(Point p) {
  if (!enabled()) return;
  int index = item_at(p);
  if (!valid(index)) return;
  if (select_by_user(index) && notifies()) notify(LBN_DBLCLK);
}

void ListBox::cancel_tracking() {
  vbar_.cancel();
  if (tracking_ && GetCapture() == hwnd()) ReleaseCapture();
  tracking_ = false;
}

}  // namespace win16
