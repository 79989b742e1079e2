#include "gdi/icon_drawing.h"

namespace win16 {

namespace {
uint32_t blend(uint32_t argb, uint32_t under) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb & 0xFFFFFF;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t s = (argb >> shift) & 0xFF, d = (under >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}
}  // namespace

void draw_icon(DeviceContext &dc, Point at, const Win16IconResource &icon) {
  if (!icon.pixels || icon.width <= 0 || icon.height <= 0) return;
  Rect box = Rect::from_size(at.x, at.y, icon.width, icon.height);
  Framebuffer *fb = dc.framebuffer();
  dc.each_visible(box, [&](const Rect &piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      const uint32_t *src = icon.pixels + static_cast<size_t>(y - box.top) * icon.width;
      uint32_t *out = fb->row(y);
      for (int x = piece.left; x < piece.right; ++x) {
        uint32_t p = src[x - box.left];
        if (p >> 24) out[x] = blend(p, out[x]);
      }
    }
  });
}

}  // namespace win16
