// A block of 32-bit pixels (0x00RRGGBB) that a top-level window paints into.
//
// The pixels are the window's own, or, while the window covers the whole
// screen with nothing over it, the screen's: the buffer the back-end shows
// lends them, so that what the window draws is on the screen with no copy
// (see Compositor). Rows are always width() pixels apart.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/geometry.h"
#include "common/pixel_store.h"

namespace win16 {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }
  Framebuffer(const Framebuffer &) = delete;
  Framebuffer &operator=(const Framebuffer &) = delete;

  // Pixels of its own, all `fill`; what was lent is given up.
  void resize(int width, int height, uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  // Writable access may change any pixel: it ends blank().
  uint32_t *data() {
    blank_ = false;
    return pixels_;
  }
  const uint32_t *data() const { return pixels_; }
  uint32_t *row(int y) {
    blank_ = false;
    return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const uint32_t *row(int y) const { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }

  uint32_t at(int x, int y) const { return bounds().contains({x, y}) ? row(y)[x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (bounds().contains({x, y})) row(y)[x] = c;
  }
  void fill(const Rect &r, uint32_t c) {
    Rect clipped = r.intersect(bounds());
    for (int y = clipped.top; y < clipped.bottom; ++y) std::fill(row(y) + clipped.left, row(y) + clipped.right, c);
  }

  // Every pixel is 0 and nothing has written them since they were made so:
  // painting black over them changes nothing, and their own pages may
  // never have been touched.
  bool blank() const { return blank_; }

  // The pixels move into `screen`, width() by height() pixels, rows
  // width() apart, which stays valid and is written by nobody else until
  // take_back() or drop_lent(); its own pixels are freed.
  void lend_to(uint32_t *screen);
  // The pixels move back into memory of its own, copied from the screen,
  // which must still be valid.
  void take_back();
  // The screen went away with the pixels: it has its own again, all 0.
  void drop_lent();
  bool lent() const { return lent_; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelStore own_;
  uint32_t *pixels_ = nullptr;  // own_'s, or the screen's while lent
  bool lent_ = false;
  bool blank_ = true;
  size_t count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  void own(uint32_t fill);
};

// COLORREF keeps red in its low byte; the framebuffer keeps it high.
inline uint32_t pixel_from_colorref(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF colorref_from_pixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace win16
