// Default non-client painting: borders, the dialog frame, the caption bar
// with its system menu box, and the standard scroll bars.
#include <algorithm>

#include "system.h"
#include "window/nonclient_metrics.h"
#include "window/window_manager.h"
#include "win16/gdi.h"

namespace win16 {

namespace {

uint32_t sys_pixel(int index) { return pixel_from_colorref(GetSysColor(index)); }

// Draws into a window's own part of its top-level window's pixels.
struct FrameCanvas {
  Framebuffer &fb;
  Point origin;  // the window's top-left in fb
  Rect clip;     // fb coordinates

  void fill(Rect r, uint32_t c) { fb.fill(r.offset(origin).intersect(clip), c); }
  void hline(int x0, int x1, int y, uint32_t c) { fill({x0, y, x1, y + 1}, c); }
  void vline(int x, int y0, int y1, uint32_t c) { fill({x, y0, x + 1, y1}, c); }
  void frame(Rect r, uint32_t c) {
    hline(r.left, r.right, r.top, c);
    hline(r.left, r.right, r.bottom - 1, c);
    vline(r.left, r.top, r.bottom, c);
    vline(r.right - 1, r.top, r.bottom, c);
  }
  // A raised grey box: the face of scroll arrows and thumbs.
  void raised(Rect r) {
    fill(r, sys_pixel(COLOR_BTNFACE));
    hline(r.left, r.right - 1, r.top, sys_pixel(COLOR_BTNHIGHLIGHT));
    vline(r.left, r.top, r.bottom - 1, sys_pixel(COLOR_BTNHIGHLIGHT));
    hline(r.left, r.right, r.bottom - 1, sys_pixel(COLOR_BTNSHADOW));
    vline(r.right - 1, r.top, r.bottom, sys_pixel(COLOR_BTNSHADOW));
    hline(r.left + 1, r.right - 1, r.bottom - 2, sys_pixel(COLOR_BTNSHADOW));
    vline(r.right - 2, r.top + 1, r.bottom - 1, sys_pixel(COLOR_BTNSHADOW));
  }
  // A solid triangle pointing up, down, left or right, centred in r.
  void arrow(Rect r, int dir, uint32_t c) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
      switch (dir) {
        case 0: hline(cx - i, cx + i + 1, cy - 2 + i, c); break;
        case 1: hline(cx - i, cx + i + 1, cy + 1 - i, c); break;
        case 2: vline(cx - 2 + i, cy - i, cy + i + 1, c); break;
        default: vline(cx + 1 - i, cy - i, cy + i + 1, c); break;
      }
    }
  }
};

void paint_scroll_bar(FrameCanvas &cv, Rect bar, const ScrollBarState &sb, bool vertical, bool enabled) {
  uint32_t black = sys_pixel(COLOR_WINDOWFRAME);
  cv.fill(bar, sys_pixel(COLOR_SCROLLBAR));
  cv.frame(bar, black);
  int len = vertical ? bar.height() : bar.width();
  int box = std::min(kScrollBarSize, len / 2);
  Rect first = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + box}
                        : Rect{bar.left, bar.top, bar.left + box, bar.bottom};
  Rect last = vertical ? Rect{bar.left, bar.bottom - box, bar.right, bar.bottom}
                       : Rect{bar.right - box, bar.top, bar.right, bar.bottom};
  uint32_t glyph = enabled && sb.max > sb.min ? black : sys_pixel(COLOR_GRAYTEXT);
  for (Rect r : {first, last}) {
    cv.raised(r.inflate(-1, -1));
    cv.frame(r, black);
  }
  cv.arrow(first.inflate(-1, -1), vertical ? 0 : 2, glyph);
  cv.arrow(last.inflate(-1, -1), vertical ? 1 : 3, glyph);
  if (!enabled || sb.max <= sb.min) return;
  int track = len - 2 * box;
  if (track < box) return;
  int range = sb.max - sb.min;
  int at = box + (track - box) * (std::clamp(sb.pos, sb.min, sb.max) - sb.min) / range;
  Rect thumb = vertical ? Rect{bar.left, bar.top + at - 1, bar.right, bar.top + at + box + 1}
                        : Rect{bar.left + at - 1, bar.top, bar.left + at + box + 1, bar.bottom};
  cv.raised(thumb.inflate(-1, -1));
  cv.frame(thumb, black);
}

}  // namespace

void WindowManager::paint_frame(HWND hwnd) {
  Window *w = get(hwnd);
  if (!w) return;
  w->frame_pending = false;
  HWND top = root(hwnd);
  Window *tw = get(top);
  if (!tw || !tw->surface) return;
  Point origin = offset_in_surface(hwnd);
  Rect clip = Rect{0, 0, w->rect.width(), w->rect.height()}.offset(origin);
  // A child is clipped to its parents' client areas.
  for (HWND h = hwnd; get(h) && get(h)->is_child();) {
    HWND p = get(h)->parent;
    Window *pw = get(p);
    if (!pw) break;
    clip = clip.intersect(pw->client.offset(offset_in_surface(p)));
    h = p;
  }
  FrameCanvas cv{*tw->surface, origin, clip};
  Rect all{0, 0, w->rect.width(), w->rect.height()};
  bool active = (top == active_);
  uint32_t black = sys_pixel(COLOR_WINDOWFRAME);
  int f = frame_width(*w);

  if (has_dialog_frame(*w) || (w->style & WS_THICKFRAME)) {
    uint32_t band = sys_pixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (w->style & WS_THICKFRAME) band = sys_pixel(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    cv.fill(all, band);
    cv.frame(all, black);
    cv.frame(all.inflate(-(f - 1), -(f - 1)), black);
  } else if (f) {
    cv.frame(all, black);
  }

  if (has_caption(*w)) {
    Rect bar{f, f, all.right - f, f + kCaptionBar};
    cv.fill(bar, sys_pixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    cv.hline(f, all.right - f, bar.bottom, black);
    Rect text_area = bar;
    if (w->style & WS_SYSMENU) {
      Rect box{bar.left, bar.top, bar.left + kCaptionBar, bar.bottom};
      cv.fill(box, sys_pixel(COLOR_BTNFACE));
      cv.vline(box.right, box.top, box.bottom, black);
      // The system menu's mark: a white bar with a black shadow.
      Rect mark{box.left + 4, box.top + 7, box.right - 3, box.top + 10};
      cv.fill(mark.offset(1, 1), black);
      cv.fill(mark, sys_pixel(COLOR_BTNHIGHLIGHT));
      cv.frame(mark, black);
      text_area.left = box.right + 1;
    }
    if (!w->text.empty()) {
      HDC dc = GetWindowDC(hwnd);
      if (dc) {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr = text_area.to_api();
        DrawText(dc, w->text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ReleaseDC(hwnd, dc);
      }
    }
  }

  bool enabled = !w->is_disabled();
  if (Rect v = vscroll_rect(*w); !v.empty()) paint_scroll_bar(cv, v, w->vscroll, true, enabled);
  if (Rect h = hscroll_rect(*w); !h.empty()) paint_scroll_bar(cv, h, w->hscroll, false, enabled);
  if (!vscroll_rect(*w).empty() && !hscroll_rect(*w).empty())
    cv.fill({w->client.right, w->client.bottom, w->client.right + kScrollBarSize, w->client.bottom + kScrollBarSize},
            sys_pixel(COLOR_BTNFACE));
  surface_changed();
}

}  // namespace win16
