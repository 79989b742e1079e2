#include "player/picture.h"

#include <algorithm>

namespace player {

Picture::Picture(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {
  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  info_.header.biWidth = width;
  info_.header.biHeight = -height;  // rows top first, as the decoder writes them
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) info_.indices[i] = static_cast<uint16_t>(i);
  // Entries are reserved for animation, so that palette changes go through
  // AnimatePalette as on a palette display.
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[256];
  } logical{0x300, 256, {}};
  for (PALETTEENTRY &e : logical.entries) e = {0, 0, 0, PC_RESERVED};
  palette_ = CreatePalette(reinterpret_cast<const LOGPALETTE *>(&logical));
  window_ = GetActiveWindow();
}

Picture::~Picture() {
  if (palette_) DeleteObject(palette_);
}

void Picture::set_palette(const oa::Palette &palette) {
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b, PC_RESERVED};
  AnimatePalette(palette_, 0, 256, entries);
  // Colours already on the screen keep theirs; the whole picture is drawn again.
  touch_all();
}

void Picture::touch(oa::Rows rows) {
  if (rows.first >= rows.last) return;
  if (dirty_first_ >= dirty_last_) {
    dirty_first_ = rows.first;
    dirty_last_ = rows.last;
  } else {
    dirty_first_ = std::min(dirty_first_, rows.first);
    dirty_last_ = std::max(dirty_last_, rows.last);
  }
}

HWND Picture::target() {
  if (!window_ || !IsWindow(window_)) window_ = GetActiveWindow();
  return window_;
}

void Picture::show() {
  if (dirty_first_ >= dirty_last_) return;
  HWND hwnd = target();
  if (!hwnd) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  const int scale = std::max(1, std::min(cw / width_, ch / height_));
  const int w = width_ * scale, h = height_ * scale;
  const int x = (cw - w) / 2, y = (ch - h) / 2;
  RECT place{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
             static_cast<int16_t>(y + h)};
  if (!EqualRect(&place, &drawn_)) {
    // A new place (the window changed size): all of it, on black.
    clear();
    dirty_first_ = 0;
    dirty_last_ = height_;
  }
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HPALETTE previous = SelectPalette(dc, palette_, FALSE);
  RealizePalette(dc);
  const int rows = dirty_last_ - dirty_first_;
  StretchDIBits(dc, x, y + dirty_first_ * scale, w, rows * scale, 0, dirty_first_, width_, rows, pixels_.data(),
                reinterpret_cast<const BITMAPINFO *>(&info_), DIB_PAL_COLORS, SRCCOPY);
  if (previous) SelectPalette(dc, previous, FALSE);
  ReleaseDC(hwnd, dc);
  drawn_ = place;
  dirty_first_ = dirty_last_ = 0;
}

void Picture::clear() {
  if (IsRectEmpty(&drawn_)) return;
  HWND hwnd = target();
  HDC dc = hwnd ? GetDC(hwnd) : 0;
  if (dc) {
    FillRect(dc, &drawn_, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
  }
  SetRectEmpty(&drawn_);
}

}  // namespace player
