// Where a standard scroll bar's thumb sits, for painting it and for telling
// which part of the bar a click hit.
#pragma once

#include <algorithm>

#include "gdi/painter.h"
#include "window/window.h"

namespace win16 {

// Empty when the bar has no range or no room for a thumb.
inline Rect scroll_thumb_rect(const Rect &bar, const ScrollBarState &sb, bool vertical) {
  int box = painter::scroll_arrow_length(bar, vertical);
  int len = vertical ? bar.height() : bar.width();
  int track = len - 2 * box;
  if (sb.max <= sb.min || track < box) return {};
  int at = box + (track - box) * (std::clamp(sb.pos, sb.min, sb.max) - sb.min) / (sb.max - sb.min);
  return vertical ? Rect{bar.left, bar.top + at, bar.right, bar.top + at + box}
                  : Rect{bar.left + at, bar.top, bar.left + at + box, bar.bottom};
}

}  // namespace win16
