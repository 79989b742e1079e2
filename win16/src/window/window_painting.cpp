// Update regions, the order in which windows get WM_PAINT, and the
// screen the compositor keeps.
#include <algorithm>
#include <cstdlib>

#include "system.h"
#include "window/nonclient_metrics.h"
#include "window/window_manager.h"
#include "win16/gdi.h"

namespace win16 {

namespace {

// What the screen image holds per pixel, as WM_DISPLAYCHANGE reports it.
constexpr WPARAM kBitsPerPixel = 24;

}  // namespace

// paint_count_ is the number of windows with in_paint_list set. Both change only together, so
// marking or unmarking twice does not upset the count.
void WindowManager::mark_paint(Window &w) {
  if (!w.in_paint_list) {
    w.in_paint_list = true;
    ++paint_count_;
  }
}

void WindowManager::unmark_paint(Window &w) {
  if (w.in_paint_list) {
    w.in_paint_list = false;
    --paint_count_;
  }
}

void WindowManager::invalidate_children(Window &w, const Rect &client_rect) {
  // The parent paints over its children's places, so they paint after it.
  for (HWND c : w.children) {
    Window *cw = get(c);
    if (!cw || !cw->has_visible_style()) continue;
    Rect overlap = cw->rect.intersect(client_rect);
    if (overlap.empty()) continue;
    cw->frame_pending = true;
    Rect in_child = overlap.offset(cw->client_origin - cw->rect.origin() - cw->client.origin());
    cw->update = cw->update.unite(in_child.intersect(cw->client_area()));
    cw->erase_pending = true;
    mark_paint(*cw);
    invalidate_children(*cw, in_child);
  }
}

void WindowManager::invalidate(HWND hwnd, const Rect *client_rect, bool erase) {
  Window *w = get(hwnd);
  if (!w || hwnd == desktop_) return;
  Rect all = w->client_area();
  Rect r = client_rect ? client_rect->intersect(all) : all;
  if (client_rect && r.empty()) {
    // A rectangle that misses the client area may still cover children.
    return;
  }
  w->update = w->update.unite(r);
  if (erase) w->erase_pending = true;
  if (!w->update.empty() || w->frame_pending) mark_paint(*w);
  invalidate_children(*w, r);
}

void WindowManager::invalidate_frame(HWND hwnd) {
  Window *w = get(hwnd);
  if (!w) return;
  w->frame_pending = true;
  mark_paint(*w);
}

void WindowManager::validate(HWND hwnd, const Rect *client_rect) {
  Window *w = get(hwnd);
  if (!w) return;
  // Only a rectangle that covers the whole update clears it; a partial one leaves it as it was.
  // With an update from 0 to 100, validating 0 to 50 changes nothing.
  if (!client_rect || client_rect->intersect(w->update) == w->update) {
    w->update = {};
    w->erase_pending = false;
  }
  // A pending frame keeps the window in the paint list even when its client area is valid.
  if (w->update.empty() && !w->frame_pending) unmark_paint(*w);
}

bool WindowManager::redraw_frame_needed(HWND hwnd) const {
  Window *w = get(hwnd);
  return w && w->frame_pending;
}

// A filter of 0 accepts any window. Otherwise only that window itself can be returned, not its
// children.
HWND WindowManager::next_to_paint(HWND filter) const {
  if (paint_count_ == 0) return 0;
  // Parents before children; among siblings the bottom one first, so that
  // a window on top paints last. Top-level windows back to front likewise.
  struct Finder {
    const WindowManager &wm;
    HWND filter;
    HWND visit(HWND h) const {
      Window *w = wm.get(h);
      // A hidden window is passed over with its children but keeps its mark, so paint_pending()
      // can be true while this finds nothing.
      if (!w || !w->has_visible_style()) return 0;
      if (w->in_paint_list && (!filter || filter == h)) return h;
      for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (HWND f = visit(*it)) return f;
      return 0;
    }
  } finder{*this, filter};
  for (auto it = top_levels_.rbegin(); it != top_levels_.rend(); ++it)
    if (HWND f = finder.visit(*it)) return f;
  return 0;
}

uint32_t WindowManager::desktop_color() const {
  COLORREF c = GetSysColor(COLOR_BACKGROUND);
  // COLORREF holds red in the low byte, while the result holds it in bits 16 to 23: RGB(0, 128,
  // 255) gives 0x0080FF.
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

backend::PixelView WindowManager::screen() { return compositor_.image(); }

void WindowManager::update_displays() {
  const auto displays = system_.backend().display().displays();
  ScreenLayout now(displays);
  if (layout_known_ && now == layout_) return;
  const bool changed = layout_known_;
  const Rect old_primary = layout_.primary();
  layout_ = std::move(now);
  layout_known_ = true;
  compositor_.set_screen(layout_);
  const Rect &screen = layout_.virtual_screen();
  if (Window *desktop = get(desktop_)) {
    desktop->rect = screen;
    desktop->client = {0, 0, screen.width(), screen.height()};
    desktop->client_origin = screen.origin();
  }
  // The pointer is where the host has it, in the new coordinates.
  auto [x, y] = system_.backend().input().pointer();
  cursor_ = layout_.to_screen(Point{x, y});
  if (!changed) return;
  // The windows that cover the screen cover the new one before the next
  // frame is composed, so no part of a new monitor shows the desktop.
  std::vector<HWND> tops = top_levels_;
  const Rect &primary = layout_.primary();
  for (HWND h : tops) {
    Window *w = get(h);
    if (!w) continue;
    if (w->covers_screen) {
      set_pos(h, 0, screen.left, screen.top, screen.width(), screen.height(), SWP_NOZORDER | SWP_NOACTIVATE);
      // Painted at once, before the mouse move the change brings: a saver
      // notes where the cursor is when it paints, and the pointer that did
      // not move has new coordinates when the primary's corner moved.
      if (get(h)) UpdateWindow(h);
      continue;
    }
    // What was centred on the primary (a password prompt, a message box)
    // is centred on the new one; a window no monitor shows any more comes
    // back onto the primary.
    const Rect r = w->rect;
    const Point middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const Point old_middle{(old_primary.left + old_primary.right) / 2, (old_primary.top + old_primary.bottom) / 2};
    Point to = r.origin();
    if (std::abs(middle.x - old_middle.x) <= 1 && std::abs(middle.y - old_middle.y) <= 1) {
      to = {(primary.left + primary.right) / 2 - r.width() / 2, (primary.top + primary.bottom) / 2 - r.height() / 2};
    } else if (std::none_of(layout_.monitors().begin(), layout_.monitors().end(),
                            [&](const Monitor &m) { return !m.bounds.intersect(r).empty(); })) {
      to = {std::clamp(r.left, primary.left, std::max(primary.left, primary.right - r.width())),
            std::clamp(r.top, primary.top, std::max(primary.top, primary.bottom - r.height()))};
    }
    if (to != r.origin()) set_pos(h, 0, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (HWND h : tops)
    if (get(h)) SendMessage(h, WM_DISPLAYCHANGE, kBitsPerPixel, MAKELPARAM(primary.width(), primary.height()));
  request_mouse_update();
}

}  // namespace win16
