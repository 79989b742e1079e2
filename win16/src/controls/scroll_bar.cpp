/*
 * Keeps a copy of the owner's bar state, so that the window manager is called only for a real
 * change, and runs the thumb drag. A drag goes from press through drag to release or cancel, and
 * reports each new position to the owner as WM_VSCROLL instead of moving the bar itself. Messages
 * sent here can destroy the owner, so press and release test it through local copies before going
 * on.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

#include "controls/control.h"

namespace win16 {

bool ScrollBar::set_shown(bool shown) {
  if (shown_ == static_cast<int>(shown)) return false;
  shown_ = shown;
  ShowScrollBar(owner_, SB_VERT, shown);
  return true;
}

bool ScrollBar::set_range(int max) {
  max = std::max(0, max);
  if (max == max_) return false;
  max_ = max;
  SetScrollRange(owner_, SB_VERT, 0, max_, TRUE);
  return true;
}

bool ScrollBar::set_pos(int pos) {
  // max_ is -1 until the first set_range, and std::clamp needs an upper bound no lower than 0.
  pos = std::clamp(pos, 0, std::max(0, max_));
  if (pos == pos_) return false;
  pos_ = pos;
  SetScrollPos(owner_, SB_VERT, pos_, TRUE);
  return true;
}

int ScrollBar::scrolled_top(int code, int thumb, int top, int page, int last) {
  switch (code) {
    case SB_LINEUP:
      top -= 1;
      break;
    case SB_LINEDOWN:
      top += 1;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      top = thumb;
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = last;
      break;
    default:
      break;
  }
  // With top 5, page 10 and last 12, SB_PAGEDOWN gives 15 and so 12. Codes that move nothing still
  // get their top clamped.
  return std::clamp(top, 0, std::max(0, last));
}

void ScrollBar::press(WPARAM hit, LPARAM screen_point) {
  HWND owner = owner_;
  const WindowObject *control = control_;
  scrolled_ = false;
  DefWindowProc(owner, WM_NCLBUTTONDOWN, hit, screen_point);
  // alive has to be tested first: the default handling may have destroyed the control and this
  // object with it, and the later tests read members.
  if (!alive(owner, control) || hit != HTVSCROLL || scrolled_ || max_ <= 0) return;
  POINT p{static_cast<int16_t>(LOWORD(screen_point)), static_cast<int16_t>(HIWORD(screen_point))};
  ScreenToClient(owner_, &p);
  dragging_ = true;
  drag_from_y_ = p.y;
  drag_from_pos_ = drag_pos_ = pos_;
  SetCapture(owner_);
}

void ScrollBar::drag(Point p) {
  if (!dragging_) return;
  // The thumb follows the mouse over the track between the arrows.
  RECT window{};
  GetWindowRect(owner_, &window);
  int bar = window.bottom - window.top;
  int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), bar / 2);
  int span = bar - 2 * arrow - GetSystemMetrics(SM_CYVTHUMB);
  if (span <= 0) return;
  int moved = p.y - drag_from_y_;
  // Half a span is added away from zero, so the division rounds to the nearest: with max_ 20 and
  // span 100, a move of 13 gives 310 / 100 = 3, and -13 gives -3. Measuring from the press keeps
  // rounding errors from adding up.
  int delta = (moved * max_ + (moved >= 0 ? span / 2 : -span / 2)) / span;
  int pos = std::clamp(drag_from_pos_ + delta, 0, max_);
  if (pos == drag_pos_) return;
  drag_pos_ = pos;
  SendMessage(owner_, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(pos, 0));
}

void ScrollBar::release() {
  if (!dragging_) return;
  dragging_ = false;
  HWND owner = owner_;
  const WindowObject *control = control_;
  ReleaseCapture();
  SendMessage(owner, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(drag_pos_, 0));
  if (alive(owner, control)) SendMessage(owner, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void ScrollBar::cancel() {
  if (!dragging_) return;
  dragging_ = false;
  if (GetCapture() == owner_) ReleaseCapture();
}

}  // namespace win16
