/*
 * Fills a screen with the desktop colour and copies each surface's pixels over it in the order
 * given, so a later surface covers an earlier one.
 */
#include "backend/compose.h"

#include <algorithm>

namespace win16::backend {

Image compose_screen(ScreenSize size, uint32_t desktop, std::span<const Surface> surfaces) {
  Image image;
  image.width = size.width;
  image.height = size.height;
  image.pixels.assign(static_cast<size_t>(size.width) * size.height, desktop);
  for (const Surface &s : surfaces) {
    if (!s.pixels) continue;
    int x0 = std::max(0, s.x), y0 = std::max(0, s.y);
    int x1 = std::min(size.width, s.x + s.width), y1 = std::min(size.height, s.y + s.height);
    for (int y = y0; y < y1; ++y) {
      // The source is offset by the clipped part: with s.x at -10, x0 is 0 and reading starts at
      // column 10.
      const uint32_t *src = s.pixels + static_cast<size_t>(y - s.y) * s.width + (x0 - s.x);
      std::copy(src, src + (x1 - x0), image.pixels.data() + static_cast<size_t>(y) * size.width + x0);
    }
  }
  return image;
}

}  // namespace win16::backend
