// Filling, framing, inverting, lines, pixels and pattern blits.
#include "gdi/gdi.h"
#include "gdi/line_drawing.h"
#include "gdi/painter.h"
#include "system.h"

using win16::Brush;
using win16::DeviceContext;
using win16::Pen;
using win16::Point;
using win16::Rect;
using win16::System;

namespace {
win16::Gdi &gdi() { return System::get().gdi(); }
DeviceContext *find(HDC hdc) { return gdi().dc(hdc); }
uint32_t pixel(COLORREF c) { return win16::pixel_from_colorref(c); }

// Falls back to a solid black one-pixel pen when the selected handle names none. The fallback is
// static, so the returned reference stays valid after the call.
const Pen &selected_pen(DeviceContext &dc) {
  static const Pen kBlack{PS_SOLID, 1, RGB(0, 0, 0)};
  const Pen *pen = gdi().pen(dc.state().pen);
  return pen ? *pen : kBlack;
}

// Unlike selected_pen this may return null, so callers test for it as well as for a hollow brush.
const Brush *selected_brush(DeviceContext &dc) { return gdi().brush(dc.state().brush); }
}  // namespace

int WINAPI FillRect(HDC hdc, const RECT *lprc, HBRUSH hbr) {
  DeviceContext *dc = find(hdc);
  const Brush *brush = gdi().brush(hbr);
  if (!dc || !lprc || !brush) return 0;
  // A hollow brush paints nothing yet counts as success; 0 is kept for a missing context,
  // rectangle or brush.
  if (!brush->hollow) dc->fill(dc->to_device(Rect::from(*lprc)), pixel(brush->color));
  return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT *lprc, HBRUSH hbr) {
  DeviceContext *dc = find(hdc);
  const Brush *brush = gdi().brush(hbr);
  if (!dc || !lprc || !brush) return 0;
  if (!brush->hollow) dc->frame(dc->to_device(Rect::from(*lprc)), pixel(brush->color));
  return 1;
}

void WINAPI InvertRect(HDC hdc, const RECT *lprc) {
  DeviceContext *dc = find(hdc);
  // XOR with all 24 colour bits set undoes itself: inverting the same rectangle twice brings the
  // old pixels back.
  if (dc && lprc) dc->xor_fill(dc->to_device(Rect::from(*lprc)), 0xFFFFFF);
}

void WINAPI DrawFocusRect(HDC hdc, const RECT *lprc) {
  if (lprc) win16::painter::focus_rect(hdc, Rect::from(*lprc));
}

BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  DeviceContext *dc = find(hdc);
  if (!dc) return FALSE;
  Rect r = dc->to_device(Rect{nLeftRect, nTopRect, nRightRect, nBottomRect});
  if (r.empty()) return TRUE;
  const Pen &pen = selected_pen(*dc);
  const Brush *brush = selected_brush(*dc);
  if (pen.style == PS_NULL) {
    // Without a pen the shape is a pixel smaller, as on the original.
    if (brush && !brush->hollow) dc->fill({r.left, r.top, r.right - 1, r.bottom - 1}, pixel(brush->color));
    return TRUE;
  }
  // The border is held to half the shorter side, rounded up, so that the nested frames below never
  // cross. A 5 by 9 rectangle with a pen of width 10 gets w = min(10, 3, 5) = 3, and its third
  // frame is one pixel wide.
  int w = std::min({pen.width, (r.width() + 1) / 2, (r.height() + 1) / 2});
  if (brush && !brush->hollow) dc->fill(r.inflate(-w, -w), pixel(brush->color));
  // A patterned pen wider than one pixel is drawn solid here, as nested frames; the thin patterned
  // ones go on to draw_line.
  if (pen.width > 1 || pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) {
    for (int i = 0; i < w; ++i) dc->frame(r.inflate(-i, -i), pixel(pen.color));
    return TRUE;
  }
  // The right and bottom edges are exclusive, hence the - 1. The lines run clockwise from corner
  // to corner, and the modulo takes the fourth back to the first.
  Point corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
  for (int i = 0; i < 4; ++i) win16::draw_line(*dc, corners[i], corners[(i + 1) % 4], pen);
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DeviceContext *dc = find(hdc);
  if (!dc) return FALSE;
  // The start must be read before the position is overwritten. The position is kept in logical
  // units, so a viewport change between two calls also moves where the next line starts.
  Point from = dc->to_device(dc->state().position);
  dc->state().position = {x, y};
  win16::draw_line(*dc, from, dc->to_device(Point{x, y}), selected_pen(*dc));
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF clrref) {
  DeviceContext *dc = find(hdc);
  if (!dc) return CLR_INVALID;
  Point p = dc->to_device(Point{x, y});
  // Tested before plotting because the caller must learn that a pixel outside the clip was not
  // set.
  if (!dc->visible(p)) return CLR_INVALID;
  dc->plot(p, pixel(clrref));
  // The result is the colour asked for, without its top byte, and is not read back from the
  // framebuffer.
  return clrref & 0xFFFFFF;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DeviceContext *dc = find(hdc);
  if (!dc) return CLR_INVALID;
  Point p = dc->to_device(Point{x, y});
  if (!dc->visible(p)) return CLR_INVALID;
  return win16::colorref_from_pixel(dc->read(p));
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
  DeviceContext *dc = find(hdc);
  if (!dc) return FALSE;
  // A negative extent reaches left or up from the given point: x = 10 with cx = -4 becomes x = 6
  // with cx = 4.
  if (cx < 0) {
    x += cx;
    cx = -cx;
  }
  if (cy < 0) {
    y += cy;
    cy = -cy;
  }
  Rect r = dc->to_device(Rect::from_size(x, y, cx, cy));
  const Brush *brush = selected_brush(*dc);
  switch (rop) {
    case BLACKNESS:
      dc->fill(r, 0x000000);
      return TRUE;
    case WHITENESS:
      dc->fill(r, 0xFFFFFF);
      return TRUE;
    case DSTINVERT:
      dc->xor_fill(r, 0xFFFFFF);
      return TRUE;
    case PATCOPY:
      // Without a brush to paint with, the pixels stay as they are and the call still succeeds;
      // FALSE means a bad context or a raster operation not handled here.
      if (brush && !brush->hollow) dc->fill(r, pixel(brush->color));
      return TRUE;
    case PATINVERT:
      if (brush && !brush->hollow) dc->xor_fill(r, pixel(brush->color));
      return TRUE;
    default:
      return FALSE;
  }
}
