#include "gdi/line_drawing.h"

#include <cstdlib>
#include <span>

namespace win16 {

namespace {

// Runs of drawn and skipped pixels, starting with a drawn run.
std::span<const int> style_pattern(int style) {
  static constexpr int kDash[] = {6, 2};
  static constexpr int kDot[] = {1, 1};
  static constexpr int kDashDot[] = {6, 2, 1, 2};
  static constexpr int kDashDotDot[] = {6, 2, 1, 2, 1, 2};
  switch (style) {
    case PS_DASH:
      return kDash;
    case PS_DOT:
      return kDot;
    case PS_DASHDOT:
      return kDashDot;
    case PS_DASHDOTDOT:
      return kDashDotDot;
    default:
      return {};
  }
}

}  // namespace

void draw_line(DeviceContext &dc, Point from, Point to, const Pen &pen) {
  if (pen.style == PS_NULL) return;
  const uint32_t ink = pixel_from_colorref(pen.color);
  const uint32_t gap = pixel_from_colorref(dc.state().bk_color);
  const bool fill_gaps = dc.state().bk_mode == OPAQUE;
  // Wide pens draw solid, as the display drivers drew them.
  const int width = pen.width > 1 ? pen.width : 1;
  std::span<const int> pattern = width == 1 ? style_pattern(pen.style) : std::span<const int>{};
  const int reach = (width - 1) / 2;

  size_t run = 0;
  int left_in_run = pattern.empty() ? 0 : pattern[0];
  auto put = [&](Point p) {
    bool on = true;
    if (!pattern.empty()) {
      on = run % 2 == 0;
      if (--left_in_run == 0) {
        run = (run + 1) % pattern.size();
        left_in_run = pattern[run];
      }
    }
    if (!on && !fill_gaps) return;
    uint32_t pixel = on ? ink : gap;
    if (width == 1)
      dc.plot(p, pixel);
    else
      dc.fill(Rect::from_size(p.x - reach, p.y - reach, width, width), pixel);
  };

  int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int err = dx + dy;
  Point p = from;
  while (p != to) {
    put(p);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += sy;
    }
  }
}

}  // namespace win16
