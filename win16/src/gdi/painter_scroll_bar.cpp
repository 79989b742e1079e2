// Scroll bar arrows, thumb and track.
#include <algorithm>

#include "gdi/painter.h"
#include "gdi/painter_canvas.h"
#include "win16/gdi.h"

namespace win16::painter {

namespace {

// An arrow with a shaft, pointing up; the other directions turn it.
constexpr int kArrowSize = 7;
constexpr const char *kUpArrow[kArrowSize] = {
    "...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###..",
};

void draw_arrow(Canvas &c, Point centre, Arrow direction, int color) {
  const int half = kArrowSize / 2;
  for (int row = 0; row < kArrowSize; ++row) {
    for (int col = 0; col < kArrowSize; ++col) {
      if (kUpArrow[row][col] != '#') continue;
      int dx = col - half, dy = row - half;
      switch (direction) {
        case Arrow::Up:
          break;
        case Arrow::Down:
          dy = -dy;
          break;
        case Arrow::Left:
          std::swap(dx, dy);
          break;
        case Arrow::Right:
          std::swap(dx, dy);
          dx = -dx;
          break;
      }
      c.dot(centre.x + dx, centre.y + dy, color);
    }
  }
}

}  // namespace

void scroll_arrow(HDC hdc, const Rect &r, Arrow direction, bool pushed, bool enabled) {
  Canvas c(hdc);
  if (!c || r.empty()) return;
  c.frame(r, COLOR_WINDOWFRAME);
  Rect face = r.inflate(-1, -1);
  c.fill(face, COLOR_BTNFACE);
  int shift = 0;
  if (pushed) {
    c.pressed_shadow(face);
    shift = 1;
  } else {
    c.bevel(face, 1, 2);
  }
  // Centred on the face less its shadow, so the arrow sits in the raised part.
  Point centre{face.left + (face.width() - 1) / 2 + shift, face.top + (face.height() - 1) / 2 + shift};
  draw_arrow(c, centre, direction, enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
}

void scroll_thumb(HDC hdc, const Rect &r) {
  Canvas c(hdc);
  if (!c || r.empty()) return;
  c.frame(r, COLOR_WINDOWFRAME);
  Rect face = r.inflate(-1, -1);
  c.fill(face, COLOR_BTNFACE);
  c.bevel(face, 1, 2);
}

void scroll_track(HDC hdc, const Rect &r, bool pushed) {
  Canvas c(hdc);
  if (!c || r.empty()) return;
  c.fill(r, COLOR_SCROLLBAR);
  if (pushed) c.invert(r);
}

int scroll_arrow_length(const Rect &bar, bool vertical) {
  int thickness = vertical ? bar.width() : bar.height();
  int length = vertical ? bar.height() : bar.width();
  return std::max(0, std::min(thickness, length / 2));
}

void scroll_bar(HDC hdc, const Rect &bar, bool vertical, const Rect &thumb, bool enabled, int pushed_arrow) {
  Canvas c(hdc);
  if (!c || bar.empty()) return;
  int box = scroll_arrow_length(bar, vertical);
  Rect first = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + box}
                        : Rect{bar.left, bar.top, bar.left + box, bar.bottom};
  Rect last = vertical ? Rect{bar.left, bar.bottom - box, bar.right, bar.bottom}
                       : Rect{bar.right - box, bar.top, bar.right, bar.bottom};
  Rect track =
      vertical ? Rect{bar.left, first.bottom, bar.right, last.top} : Rect{first.right, bar.top, last.left, bar.bottom};
  scroll_track(hdc, track, false);
  c.frame(bar, COLOR_WINDOWFRAME);
  scroll_arrow(hdc, first, vertical ? Arrow::Up : Arrow::Left, pushed_arrow == 1, enabled);
  scroll_arrow(hdc, last, vertical ? Arrow::Down : Arrow::Right, pushed_arrow == 2, enabled);
  if (enabled && !thumb.empty()) scroll_thumb(hdc, thumb);
}

}  // namespace win16::painter
