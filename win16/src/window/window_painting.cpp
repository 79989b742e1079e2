// Update regions, the order in which windows get WM_PAINT, and the
// screen the compositor keeps.
#include <algorithm>

#include "system.h"
#include "window/nonclient_metrics.h"
#include "window/window_manager.h"
#include "win16/gdi.h"

namespace win16 {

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

// client_rect is in w's client coordinates and is moved into each child's own for the next level.
// For a 30 by 30 child at (10, 10) whose client area starts at (2, 2), a rectangle covering it
// becomes (-2, -2) to (28, 28), which is clipped to the client area before it joins the update.
void WindowManager::invalidate_children(Window &w, const Rect &client_rect) {
  // The parent paints over its children's places, so they paint after it.
  for (HWND c : w.children) {
    Window *cw = get(c);
    if (!cw || !cw->has_visible_style()) continue;
    Rect overlap = cw->rect.intersect(client_rect);
    if (overlap.empty()) continue;
    cw->frame_pending = true;
    Rect in_child = overlap.offset(-cw->rect.left - cw->client.left, -cw->rect.top - cw->client.top);
    cw->update = cw->update.unite(in_child.intersect({0, 0, cw->client.width(), cw->client.height()}));
    cw->erase_pending = true;
    mark_paint(*cw);
    invalidate_children(*cw, in_child);
  }
}

// A null rectangle means the whole client area.
void WindowManager::invalidate(HWND hwnd, const Rect *client_rect, bool erase) {
  Window *w = get(hwnd);
  if (!w || hwnd == desktop_) return;
  Rect all{0, 0, w->client.width(), w->client.height()};
  Rect r = client_rect ? client_rect->intersect(all) : all;
  if (client_rect && r.empty()) {
    // A rectangle that misses the client area may still cover children.
    return;
  }
  // The update region is a single rectangle, so it can also take in ground between two separate
  // invalid areas.
  w->update = w->update.unite(r);
  if (erase) w->erase_pending = true;
  // With an empty client area and no frame pending there is nothing to paint, so the window is not
  // marked.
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

// Composes pending changes first, then hands out a reference to the compositor's own image, not a
// copy.
const backend::Image &WindowManager::screen() {
  compositor_.refresh();
  return compositor_.image();
}

void WindowManager::update_displays() {
  auto displays = system_.backend().displays();
  const auto size = backend::screen_size_of(displays);
  // Stays at 60 when no primary display reports a refresh rate.
  int refresh = 60;
  for (const backend::Display &d : displays)
    if (d.primary && d.refresh_hz > 0) refresh = d.refresh_hz;
  compositor_.set_screen(size, refresh);
  if (Window *desktop = get(desktop_)) {
    desktop->rect = {0, 0, size.width, size.height};
    // The desktop has no frame and its rect starts at (0, 0), so one rectangle serves as both.
    desktop->client = desktop->rect;
  }
}

}  // namespace win16
