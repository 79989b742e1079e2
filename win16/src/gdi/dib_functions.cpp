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
  DeviceContext *dc = System::get().gdi().dc(hdc);
  auto image = DibImage::read(lpbmi, lpvBits, fuColorUse);
  if (!dc || !image || cx <= 0 || cy <= 0) return 0;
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
  DeviceContext *dc = System::get().gdi().dc(hdc);
  auto image = DibImage::read(lpbmi, lpvBits, fuColorUse);
  if (!dc || !image || rop != SRCCOPY || cxDest == 0 || cyDest == 0 || cxSrc == 0 || cySrc == 0) return 0;
  if (cxDest == cxSrc && cyDest == cySrc && cxDest > 0 && cyDest > 0)
    return SetDIBitsToDevice(hdc, XDest, YDest, cxDest, cyDest, XSrc, YSrc, 0, image->height(), lpvBits, lpbmi,
                             fuColorUse) != 0
               ? cySrc
               : 0;
  const int dest_w = std::abs(cxDest), dest_h = std::abs(cyDest);
  const int src_w = std::abs(cxSrc), src_h = std::abs(cySrc);
  const int src_x = cxSrc > 0 ? XSrc : XSrc + cxSrc;
  const int src_y = cySrc > 0 ? YSrc : YSrc + cySrc;
  const Rect dest = dc->to_device(Rect::from_size(cxDest > 0 ? XDest : XDest + cxDest,
                                                  cyDest > 0 ? YDest : YDest + cyDest, dest_w, dest_h));
  const std::vector<int> columns = sample_map(dest_w, src_w, (cxDest < 0) != (cxSrc < 0));
  // Rows count down from the top of the source rectangle, which in a
  // bottom-up bitmap is its highest scan.
  const std::vector<int> rows = sample_map(dest_h, src_h, (cyDest < 0) != (cySrc < 0));
  win16::Framebuffer *fb = dc->framebuffer();
  dc->each_visible(dest, [&](const Rect &piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      int offset = rows[y - dest.top];
      int scan = image->top_down() ? src_y + offset : src_y + src_h - 1 - offset;
      if (scan < 0 || scan >= image->height()) continue;
      const uint8_t *row = image->scan(scan);
      uint32_t *out = fb->row(y);
      for (int x = piece.left; x < piece.right; ++x) {
        int sx = src_x + columns[x - dest.left];
        if (sx >= 0 && sx < image->width()) out[x] = image->pixel(row, sx);
      }
    }
  });
  return src_h;
}
