// A device-independent bitmap as a program hands it over: its header,
// palette and rows, read without copying the pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gdi/gdi_object.h"
#include "win16/gdi.h"

namespace win16 {

class DibImage {
 public:
  // Empty for a header this layer cannot draw: compressed, or a depth
  // other than 1, 4, 8, 24 and 32. A colour table of DIB_PAL_COLORS holds
  // 16-bit indices into `selected`, the context's palette; an index past
  // its end takes the first entry.
  static std::optional<DibImage> read(const BITMAPINFO *info, const void *bits, UINT usage, const Palette &selected);

  int width() const { return width_; }
  int height() const { return height_; }
  bool top_down() const { return top_down_; }
  int depth() const { return depth_; }

  // Row `scan` as the bits store it: the first stored row is scan 0.
  const uint8_t *scan(int index) const { return bits_ + static_cast<size_t>(index) * stride_; }
  // Turns `count` pixels of a stored row, from column `x`, into framebuffer pixels.
  void convert(const uint8_t *row, int x, int count, uint32_t *out) const;
  // The same, each pixel `times` times over (times >= 1), the first of
  // them `skip` times fewer (skip < times): `count` framebuffer pixels of
  // a row stretched a whole number of times, from anywhere in it.
  void convert_repeated(const uint8_t *row, int x, int skip, int times, int count, uint32_t *out) const;
  uint32_t pixel(const uint8_t *row, int x) const;

 private:
  const uint8_t *bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool top_down_ = false;
  int depth_ = 0;
  size_t stride_ = 0;
  std::array<uint32_t, 256> palette_{};
};

}  // namespace win16
