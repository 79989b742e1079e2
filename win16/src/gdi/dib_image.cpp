#include "gdi/dib_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace win16 {

namespace {
uint32_t entry_pixel(const PALETTEENTRY &e) {
  return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}
}  // namespace

std::optional<DibImage> DibImage::read(const BITMAPINFO *info, const void *bits, UINT usage, const Palette &selected) {
  if (!info || !bits || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return std::nullopt;
  const BITMAPINFOHEADER &h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
    return std::nullopt;
  DibImage image;
  image.depth_ = h.biBitCount;
  if (image.depth_ != 1 && image.depth_ != 4 && image.depth_ != 8 && image.depth_ != 24 && image.depth_ != 32)
    return std::nullopt;
  image.bits_ = static_cast<const uint8_t *>(bits);
  image.width_ = h.biWidth;
  image.height_ = std::abs(h.biHeight);
  image.top_down_ = h.biHeight < 0;
  image.stride_ = ((static_cast<size_t>(image.width_) * image.depth_ + 31) / 32) * 4;
  if (image.depth_ <= 8) {
    size_t colors = h.biClrUsed != 0 ? h.biClrUsed : size_t{1} << image.depth_;
    colors = std::min<size_t>(colors, size_t{1} << image.depth_);
    // The palette follows the header, whatever size the header declares.
    const uint8_t *quads = reinterpret_cast<const uint8_t *>(info) + h.biSize;
    if (usage == DIB_PAL_COLORS) {
      for (size_t i = 0; i < colors; ++i) {
        uint16_t index;
        std::memcpy(&index, quads + i * sizeof index, sizeof index);
        if (selected.entries.empty()) continue;
        if (index >= selected.entries.size()) index = 0;
        image.palette_[i] = entry_pixel(selected.entries[index]);
      }
      return image;
    }
    for (size_t i = 0; i < colors; ++i) {
      RGBQUAD q;
      std::memcpy(&q, quads + i * sizeof(RGBQUAD), sizeof q);
      image.palette_[i] = (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
    }
  }
  return image;
}

uint32_t DibImage::pixel(const uint8_t *row, int x) const {
  switch (depth_) {
    case 1:
      return palette_[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      return palette_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
      return palette_[row[x]];
    case 24: {
      const uint8_t *p = row + x * 3;
      return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    default: {
      const uint8_t *p = row + x * 4;
      return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
}

void DibImage::convert(const uint8_t *row, int x, int count, uint32_t *out) const {
  if (depth_ == 8) {
    // The animation frames: one table lookup a pixel.
    const uint8_t *src = row + x;
    const uint32_t *lut = palette_.data();
    for (int i = 0; i < count; ++i) out[i] = lut[src[i]];
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = pixel(row, x + i);
}

void DibImage::convert_repeated(const uint8_t *row, int x, int skip, int times, int count, uint32_t *out) const {
  if (count <= 0) return;
  if (times <= 1) {
    convert(row, x, count, out);
    return;
  }
  uint32_t *const end = out + count;
  if (skip > 0) {
    // The rest of a pixel whose first copies lie left of the drawing.
    const uint32_t first = pixel(row, x++);
    const int n = std::min<std::ptrdiff_t>(times - skip, end - out);
    std::fill(out, out + n, first);
    out += n;
  }
  const std::ptrdiff_t whole = (end - out) / times;
  if (depth_ == 8) {
    // The animation frames, drawn twice their size: one lookup for two
    // pixels written.
    const uint8_t *src = row + x;
    const uint32_t *lut = palette_.data();
    if (times == 2) {
      for (std::ptrdiff_t i = 0; i < whole; ++i) out[2 * i] = out[2 * i + 1] = lut[src[i]];
    } else {
      for (std::ptrdiff_t i = 0; i < whole; ++i) std::fill(out + i * times, out + (i + 1) * times, lut[src[i]]);
    }
  } else {
    for (std::ptrdiff_t i = 0; i < whole; ++i)
      std::fill(out + i * times, out + (i + 1) * times, pixel(row, x + static_cast<int>(i)));
  }
  out += whole * times;
  x += static_cast<int>(whole);
  // A last pixel cut short by the drawing's right edge.
  if (out < end) std::fill(out, end, pixel(row, x));
}

}  // namespace win16
