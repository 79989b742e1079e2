// A block of 32-bit pixels (0x00RRGGBB) that a top-level window paints into.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"

namespace win16 {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }

  void resize(int width, int height, uint32_t fill = 0) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  uint32_t *data() { return pixels_.data(); }
  const uint32_t *data() const { return pixels_.data(); }
  uint32_t *row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t *row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  uint32_t at(int x, int y) const { return bounds().contains({x, y}) ? row(y)[x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (bounds().contains({x, y})) row(y)[x] = c;
  }
  void fill(const Rect &r, uint32_t c) {
    Rect clipped = r.intersect(bounds());
    for (int y = clipped.top; y < clipped.bottom; ++y) std::fill(row(y) + clipped.left, row(y) + clipped.right, c);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// COLORREF keeps red in its low byte; the framebuffer keeps it high.
inline uint32_t pixel_from_colorref(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF colorref_from_pixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace win16
