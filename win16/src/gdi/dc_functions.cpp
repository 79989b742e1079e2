// A device context's modes, colours, clipping, saved states and origin.
#include <optional>
#include <type_traits>
#include <utility>

#include "gdi/gdi.h"
#include "system.h"

using win16::DcState;
using win16::DeviceContext;
using win16::Point;
using win16::Rect;
using win16::System;

namespace {
DeviceContext *find(HDC hdc) { return System::get().gdi().dc(hdc); }

// One of the context's settings; nothing for a handle that is no context.
template <typename T>
std::optional<T> setting(HDC hdc, T DcState::*field) {
  DeviceContext *dc = find(hdc);
  if (!dc) return std::nullopt;
  return dc->state().*field;
}

// Changes a setting and answers the one it replaced.
template <typename T>
std::optional<T> replace(HDC hdc, T DcState::*field, std::type_identity_t<T> value) {
  DeviceContext *dc = find(hdc);
  if (!dc) return std::nullopt;
  return std::exchange(dc->state().*field, value);
}

// A point as the API answers one: two signed words; 0 without a context.
DWORD packed(std::optional<Point> p) {
  if (!p) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<int16_t>(p->x), static_cast<int16_t>(p->y)));
}
}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
  return replace(hdc, &DcState::text_color, clrref & 0xFFFFFF).value_or(CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
  return replace(hdc, &DcState::bk_color, clrref & 0xFFFFFF).value_or(CLR_INVALID);
}

int WINAPI SetBkMode(HDC hdc, int fnBkMode) {
  if (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE) return 0;
  return replace(hdc, &DcState::bk_mode, fnBkMode).value_or(0);
}

COLORREF WINAPI GetTextColor(HDC hdc) { return setting(hdc, &DcState::text_color).value_or(CLR_INVALID); }

COLORREF WINAPI GetBkColor(HDC hdc) { return setting(hdc, &DcState::bk_color).value_or(CLR_INVALID); }

int WINAPI GetBkMode(HDC hdc) { return setting(hdc, &DcState::bk_mode).value_or(0); }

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

DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) { return packed(replace(hdc, &DcState::viewport, Point{x, y})); }

DWORD WINAPI GetViewportOrg(HDC hdc) { return packed(setting(hdc, &DcState::viewport)); }

DWORD WINAPI MoveTo(HDC hdc, int x, int y) { return packed(replace(hdc, &DcState::position, Point{x, y})); }

DWORD WINAPI GetCurrentPosition(HDC hdc) { return packed(setting(hdc, &DcState::position)); }
