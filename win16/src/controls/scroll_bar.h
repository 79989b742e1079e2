// The vertical scroll bar that a list box or a multi-line edit shows: the
// window's own bar (WS_VSCROLL), which the window manager draws in the frame
// and whose arrows and track it turns into WM_VSCROLL. This keeps the bar in
// step with the control's view and lets the user drag the thumb.
#pragma once

#include "common/geometry.h"
#include "win16.h"
#include "window/window_object.h"

namespace win16 {

class ScrollBar {
 public:
  // `control` is the owner's window object, which WM_VSCROLL may destroy.
  ScrollBar(HWND owner, const WindowObject *control) : owner_(owner), control_(control) {}

  // Each returns true when the bar changed; the range starts at 0.
  bool set_shown(bool shown);
  bool set_range(int max);
  bool set_pos(int pos);

  // The first line that a view of `page` lines shows after WM_VSCROLL's
  // `code` (with `thumb` for the thumb's codes), starting from `top` and
  // going no further than `last`.
  static int scrolled_top(int code, int thumb, int top, int page, int last);

  // The owner's WM_NCLBUTTONDOWN. The window manager scrolls for a press on
  // an arrow or the track; a press on the bar that scrolled nothing was on
  // the thumb, and starts a drag with the mouse captured.
  void press(WPARAM hit, LPARAM screen_point);
  // The owner calls this for every WM_VSCROLL it gets.
  void scrolled() { scrolled_ = true; }
  bool dragging() const { return dragging_; }
  // The owner's mouse moves (client coordinates) and release while dragging.
  void drag(Point p);
  void release();
  void cancel();

 private:
  HWND owner_;
  const WindowObject *control_;
  int shown_ = -1;  // -1 until the first set_shown: the bar's state is the window manager's
  int max_ = -1;
  int pos_ = -1;
  bool scrolled_ = false;
  bool dragging_ = false;
  int drag_from_y_ = 0;
  int drag_from_pos_ = 0;
  int drag_pos_ = 0;
};

}  // namespace win16
