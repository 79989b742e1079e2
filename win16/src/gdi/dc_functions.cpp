// A device context's modes, colours, clipping, saved states and origin.
#include "gdi/gdi.h"
#include "system.h"

using win16::DeviceContext;
using win16::Point;
using win16::Rect;
using win16::System;

namespace {
DeviceContext *find(HDC hdc) { return System::get().gdi().dc(hdc); }
DWORD pack(Point p) { return static_cast<DWORD>(MAKELONG(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))); }
}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
  DeviceContext *dc = find(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state().text_color;
  dc->state().text_color = clrref & 0xFFFFFF;
  return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
  DeviceContext *dc = find(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state().bk_color;
  dc->state().bk_color = clrref & 0xFFFFFF;
  return previous;
}

int WINAPI SetBkMode(HDC hdc, int fnBkMode) {
  DeviceContext *dc = find(hdc);
  if (!dc || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE)) return 0;
  int previous = dc->state().bk_mode;
  dc->state().bk_mode = fnBkMode;
  return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? dc->state().text_color : CLR_INVALID;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? dc->state().bk_color : CLR_INVALID;
}

int WINAPI GetBkMode(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? dc->state().bk_mode : 0;
}

int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  DeviceContext *dc = find(hdc);
  if (!dc) return ERROR;
  dc->state().clip.intersect(dc->to_device(Rect{nLeftRect, nTopRect, nRightRect, nBottomRect}));
  return dc->state().clip.kind();
}

int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  DeviceContext *dc = find(hdc);
  if (!dc) return ERROR;
  dc->state().clip.exclude(dc->to_device(Rect{nLeftRect, nTopRect, nRightRect, nBottomRect}));
  return dc->state().clip.kind();
}

int WINAPI GetClipBox(HDC hdc, RECT *lprc) {
  DeviceContext *dc = find(hdc);
  if (!dc || !lprc) return ERROR;
  Rect box = dc->state().clip.bounds();
  *lprc = box.empty() ? RECT{0, 0, 0, 0} : box.offset(Point{} - dc->origin()).to_api();
  return dc->state().clip.kind();
}

int WINAPI SaveDC(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? dc->save() : 0;
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  DeviceContext *dc = find(hdc);
  return dc && dc->restore(nSavedDC) ? TRUE : FALSE;
}

DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) {
  DeviceContext *dc = find(hdc);
  if (!dc) return 0;
  Point previous = dc->state().viewport;
  dc->state().viewport = {x, y};
  return pack(previous);
}

DWORD WINAPI GetViewportOrg(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? pack(dc->state().viewport) : 0;
}

DWORD WINAPI MoveTo(HDC hdc, int x, int y) {
  DeviceContext *dc = find(hdc);
  if (!dc) return 0;
  Point previous = dc->state().position;
  dc->state().position = {x, y};
  return pack(previous);
}

DWORD WINAPI GetCurrentPosition(HDC hdc) {
  DeviceContext *dc = find(hdc);
  return dc ? pack(dc->state().position) : 0;
}
