// The window manager: windows and their classes, z-order, activation,
// focus and capture, geometry, painting state, the cursor and the composed
// screen. It is the back-end's host.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "common/handle_table.h"
#include "window/compositor.h"
#include "window/screen_layout.h"
#include "window/host_cursor.h"
#include "window/screen_lock.h"
#include "window/sleep_lock_release.h"
#include "window/window.h"

namespace win16 {

class System;

class WindowManager : public backend::Host, public backend::Automation {
 public:
  explicit WindowManager(System &system);
  ~WindowManager() override;

  void register_builtin_classes();
  void destroy_all();

  // Classes
  bool register_class(const WNDCLASS &wc);
  bool unregister_class(std::string_view name, HINSTANCE instance);
  WindowClass *find_class(std::string_view name, HINSTANCE instance);

  // Windows
  HWND create(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int w, int h, HWND parent,
              HMENU menu, HINSTANCE instance, LPVOID param);
  bool destroy(HWND hwnd);
  Window *get(HWND hwnd) const { return windows_.get(hwnd); }
  HWND desktop() const { return desktop_; }
  // The top-level window that holds hwnd (hwnd itself when it is one).
  HWND root(HWND hwnd) const;
  bool is_visible(HWND hwnd) const;  // it and every ancestor
  bool is_enabled(HWND hwnd) const;
  const std::vector<HWND> &top_levels() const { return top_levels_; }

  bool show(HWND hwnd, int command);
  bool enable(HWND hwnd, bool enable);
  bool set_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
  void set_text(HWND hwnd, std::string_view text);

  // Geometry
  Rect window_rect_screen(HWND hwnd) const;
  Rect client_rect_screen(HWND hwnd) const;
  Point client_to_screen(HWND hwnd, Point p) const;
  Point screen_to_client(HWND hwnd, Point p) const;
  // Where hwnd's top-left corner lies in its top-level window's pixels.
  Point offset_in_surface(HWND hwnd) const;
  HWND window_from_point(Point screen, int *hit = nullptr);
  int default_hit_test(HWND hwnd, Point screen) const;
  void recompute_client(Window &w);
  Rect vscroll_rect(const Window &w) const;  // window coordinates
  Rect hscroll_rect(const Window &w) const;

  // Activation and focus
  HWND active() const { return active_; }
  HWND focus() const { return focus_; }
  HWND capture() const { return capture_; }
  // force: the old window is going (hidden or destroyed) and may not refuse.
  HWND activate(HWND hwnd, UINT how = WA_ACTIVE, bool force = false);
  HWND set_focus(HWND hwnd);
  HWND set_capture(HWND hwnd);
  void release_capture();
  // After the active window hides or goes: its owner, else the frontmost
  // visible enabled top-level window.
  void activate_next(HWND leaving);
  // What holds the input of a top-level window that a modal dialog keeps
  // disabled: the frontmost visible, enabled window it owns, directly or
  // through other owned windows; 0 when none.
  HWND modal_popup_of(HWND top) const;

  // Painting
  void invalidate(HWND hwnd, const Rect *client_rect, bool erase);
  void invalidate_frame(HWND hwnd);
  void validate(HWND hwnd, const Rect *client_rect);
  // A window waiting for WM_PAINT, parents before children; 0 when none.
  HWND next_to_paint(HWND filter) const;
  bool paint_pending() const { return paint_count_ > 0; }
  Compositor &compositor() { return compositor_; }
  ScreenLock &screen_lock() { return screen_lock_; }
  // The back-end's lock status changed: the line across the top follows,
  // and a lock confirmed only now, after the frame that covered the
  // screen, lets the sleep lock go without waiting for another frame.
  void lock_status_changed() {
    screen_lock_.host_status_changed();
    sleep_lock_release_.lock_changed();
  }
  // The program ends: a lock whose screen is no longer covered (the
  // password was typed just before) is let go, even without another frame;
  // one still covered is left on.
  void program_ending() { screen_lock_.program_ending(compositor_.screen_covered()); }
  // The monitors, the primary and the virtual screen.
  const ScreenLayout &layout() const { return layout_; }
  // The host's displays changed: the screen takes their new layout, the
  // windows that cover it follow within the frame, and every top-level
  // window hears of it (WM_DISPLAYCHANGE).
  void update_displays();
  uint32_t desktop_color() const;
  void paint_frame(HWND hwnd);  // default non-client painting
  bool redraw_frame_needed(HWND hwnd) const;

  // Cursor
  Point cursor_pos() const { return cursor_; }
  // Where the host's pointer went.
  void set_cursor_pos(Point p) { cursor_ = p; }
  // Moves the host's pointer too, as SetCursorPos does.
  void warp_cursor(Point p);
  HCURSOR set_cursor(HCURSOR c) { return host_cursor_.set(c); }
  HCURSOR cursor() const { return host_cursor_.shape(); }
  int show_cursor(bool show) { return host_cursor_.show(show); }

  // The trace's window events.
  void trace_visibility(const Window &w, bool shown);

  // backend::Host
  void trace(std::string_view event, std::string_view detail) override;
  backend::PixelView screen() override;
  void frame_buffer_going() override { compositor_.take_back(); }
  backend::Automation *automation() override { return this; }
  // backend::Automation
  std::optional<std::pair<int, int>> control_center(int id) override;
  std::optional<std::pair<int, int>> list_item_center(int id, int item) override;
  void end_run(int exit_code) override;

 private:
  void destroy_tree(HWND hwnd);
  void unlink(Window &w);
  void raise(HWND hwnd);
  bool in_topmost_band(HWND hwnd) const;
  void mark_paint(Window &w);
  void unmark_paint(Window &w);
  void invalidate_children(Window &w, const Rect &client_rect);
  void request_mouse_update();
  // Whether a top-level window at r covers the primary monitor as a screen
  // saver's does, and so is to cover every monitor.
  bool covers_primary(const Window &w, const Rect &r) const;
  // Where a top-level window goes when asked for r: a window that covers
  // the primary covers the whole virtual screen.
  Rect place(Window &w, const Rect &r) const;

  System &system_;
  HandleTable<Window> windows_;
  std::map<std::string, std::unique_ptr<WindowClass>> classes_;  // key: upper-cased name
  std::vector<HWND> top_levels_;                                 // front to back, topmost band first
  HWND desktop_ = 0;
  HWND active_ = 0;
  HWND focus_ = 0;
  HWND capture_ = 0;
  int paint_count_ = 0;
  Compositor compositor_;
  // They hear of the compositor's frames in this order.
  ScreenLock screen_lock_;
  SleepLockRelease sleep_lock_release_;
  ScreenLayout layout_;
  bool layout_known_ = false;
  Point cursor_;
  HostCursor host_cursor_;
};

}  // namespace win16
