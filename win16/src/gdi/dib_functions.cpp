// Drawing device-independent bitmaps, one to one and stretched. A
// bottom-up bitmap counts its rows and YSrc from the bottom, a top-down
// one (negative biHeight) from the top.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi/dib_image.h"
#include "gdi/gdi.h"
#include "system.h"

using win16::DeviceContext;
using win16::DibImage;
using win16::Rect;
using win16::System;

int WINAPI SetDIBitsToDevice(HDC hdc, int XDest, int YDest, int cx, int cy, int XSrc, int YSrc, UINT uStartScan,
                             UINT cScanLines, const void *lpvBits, const BITMAPINFO *lpbmi, UINT fuColorUse) {
  win16::Gdi &gdi = System::get().gdi();
  DeviceContext *dc = gdi.dc(hdc);
  if (!dc) return 0;
  auto image = DibImage::read(lpbmi, lpvBits, fuColorUse, gdi.dc_palette(*dc));
  if (!image || cx <= 0 || cy <= 0) return 0;
  // The scans the buffer holds: it starts at scan uStartScan.
  const int first = uStartScan;
  const int last = std::min(first + static_cast<int>(cScanLines), image->height());
  if (first >= last) return 0;
  const Rect dest = dc->to_device(Rect::from_size(XDest, YDest, cx, cy));
  win16::Framebuffer *fb = dc->framebuffer();
  dc->each_visible(dest, [&](const Rect &piece) {
    int x0 = std::max(piece.left, dest.left - XSrc);
    int x1 = std::min(piece.right, dest.left - XSrc + image->width());
    if (x0 >= x1) return;
    for (int y = piece.top; y < piece.bottom; ++y) {
      int row = y - dest.top;
      int scan = image->top_down() ? YSrc + row : YSrc + cy - 1 - row;
      if (scan < first || scan >= last) continue;
      image->convert(image->scan(scan - first), XSrc + (x0 - dest.left), x1 - x0, fb->row(y) + x0);
    }
  });
  return last - first;
}

namespace {
// For each of `dest` pixels, the source offset within `source` pixels that
// its centre falls on.
std::vector<int> sample_map(int dest, int source, bool mirrored) {
  std::vector<int> map(dest);
  for (int i = 0; i < dest; ++i) {
    int j = static_cast<int>((static_cast<long long>(2 * i + 1) * source) / (2LL * dest));
    map[i] = mirrored ? source - 1 - j : j;
  }
  return map;
}
}  // namespace

int WINAPI StretchDIBits(HDC hdc, int XDest, int YDest, int cxDest, int cyDest, int XSrc, int YSrc, int cxSrc,
                         int cySrc, const void *lpvBits, const BITMAPINFO *lpbmi, UINT fuColorUse, DWORD rop) {
  win16::Gdi &gdi = System::get().gdi();
  DeviceContext *dc = gdi.dc(hdc);
  if (!dc) return 0;
  auto image = DibImage::read(lpbmi, lpvBits, fuColorUse, gdi.dc_palette(*dc));
  if (!image || rop != SRCCOPY || cxDest == 0 || cyDest == 0 || cxSrc == 0 || cySrc == 0) return 0;
  // Places and sizes were 16-bit numbers: one beyond that is no stretch a
  // program could ask for, and its sums would overflow here.
  for (int v : {XDest, YDest, cxDest, cyDest, XSrc, YSrc, cxSrc, cySrc})
    if (v < -0x7FFF || v > 0x7FFF) return 0;
  if (cxDest == cxSrc && cyDest == cySrc && cxDest > 0 && cyDest > 0)
    return SetDIBitsToDevice(hdc, XDest, YDest, cxDest, cyDest, XSrc, YSrc, 0, image->height(), lpvBits, lpbmi,
                             fuColorUse) != 0
               ? cySrc
               : 0;
  const int dest_w = std::abs(cxDest), dest_h = std::abs(cyDest);
  const int src_w = std::abs(cxSrc), src_h = std::abs(cySrc);
  const int src_x = cxSrc > 0 ? XSrc : XSrc + cxSrc;
  const int src_y = cySrc > 0 ? YSrc : YSrc + cySrc;
  const Rect dest = dc->to_device(
      Rect::from_size(cxDest > 0 ? XDest : XDest + cxDest, cyDest > 0 ? YDest : YDest + cyDest, dest_w, dest_h));
  const int first_column = std::max(src_x, 0);
  const int end_column = std::min(src_x + src_w, image->width());
  if (first_column >= end_column) return src_h;
  win16::Framebuffer *fb = dc->framebuffer();
  // Rows count down from the top of the source rectangle, which in a
  // bottom-up bitmap is its highest scan.
  auto scan_at = [&](int offset) { return image->top_down() ? src_y + offset : src_y + src_h - 1 - offset; };
  if (cxDest > 0 && cyDest > 0 && cxSrc > 0 && cySrc > 0 && dest_w % src_w == 0 && dest_h % src_h == 0) {
    // A whole-number enlargement, as an animation is shown on a larger
    // screen: destination pixel i takes source pixel i / scale (the one
    // its centre falls on), so no map is made. Each source row is
    // converted straight into the first destination row it lands on, and
    // the rows under it are copies of that one.
    const int kx = dest_w / src_w, ky = dest_h / src_h;
    const int valid_left = dest.left + (first_column - src_x) * kx;
    const int valid_right = dest.left + (end_column - src_x) * kx;
    dc->each_visible(dest, [&](const Rect &piece) {
      const int left = std::max(piece.left, valid_left);
      const int right = std::min(piece.right, valid_right);
      if (left >= right) return;
      const int column = src_x + (left - dest.left) / kx, skip = (left - dest.left) % kx;
      int previous_scan = -1;
      const uint32_t *previous_row = nullptr;
      for (int y = piece.top; y < piece.bottom; ++y) {
        const int scan = scan_at((y - dest.top) / ky);
        if (scan < 0 || scan >= image->height()) continue;
        uint32_t *out = fb->row(y);
        if (scan != previous_scan)
          image->convert_repeated(image->scan(scan), column, skip, kx, right - left, out + left);
        else
          std::copy(previous_row + left, previous_row + right, out + left);
        previous_scan = scan;
        previous_row = out;
      }
    });
    return src_h;
  }
  const std::vector<int> columns = sample_map(dest_w, src_w, (cxDest < 0) != (cxSrc < 0));
  const std::vector<int> rows = sample_map(dest_h, src_h, (cyDest < 0) != (cySrc < 0));
  // Each source row is converted once into `converted`; destination rows
  // that repeat the previous one are copied from it.
  std::vector<uint32_t> converted(static_cast<size_t>(end_column - first_column));
  // The destination columns whose source pixel lies in the image: one
  // span, as the map runs one way.
  int valid_left = dest_w, valid_right = 0;
  for (int i = 0; i < dest_w; ++i) {
    int sx = src_x + columns[i];
    if (sx < first_column || sx >= end_column) continue;
    valid_left = std::min(valid_left, i);
    valid_right = i + 1;
  }
  dc->each_visible(dest, [&](const Rect &piece) {
    const int left = std::max(piece.left, dest.left + valid_left);
    const int right = std::min(piece.right, dest.left + valid_right);
    if (left >= right) return;
    int previous_scan = -1;
    const uint32_t *previous_row = nullptr;
    for (int y = piece.top; y < piece.bottom; ++y) {
      const int scan = scan_at(rows[y - dest.top]);
      if (scan < 0 || scan >= image->height()) continue;
      uint32_t *out = fb->row(y);
      if (scan != previous_scan) {
        image->convert(image->scan(scan), first_column, end_column - first_column, converted.data());
        const int *map = columns.data() + (left - dest.left);
        for (int x = left; x < right; ++x) out[x] = converted[src_x + *map++ - first_column];
      } else {
        std::copy(previous_row + left, previous_row + right, out + left);
      }
      previous_scan = scan;
      previous_row = out;
    }
  });
  return src_h;
}
