// TextOut and its relatives: drawing and measuring lines of text.
#include <cstring>
#include <string_view>

#include "gdi/gdi.h"
#include "gdi/scaled_font.h"
#include "gdi/text_drawing.h"
#include "system.h"

using win16::DeviceContext;
using win16::Point;
using win16::ScaledFont;
using win16::System;
using win16::TabStops;

namespace {
win16::Gdi &gdi() { return System::get().gdi(); }

// Null for a null string or a negative length.
const char *checked(LPCSTR s, int count) { return s && count >= 0 ? s : nullptr; }

DWORD extent(int width, const ScaledFont &font) { return static_cast<DWORD>(MAKELONG(width, font.metrics().height)); }

TabStops tab_stops(ScaledFont &font, int count, const int16_t *stops) {
  return TabStops(count, stops, 8 * font.metrics().ave_char_width);
}
}  // namespace

BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
  DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !checked(lpszString, cbString)) return FALSE;
  win16::TextPen pen = win16::text_pen(gdi(), *dc);
  if (!pen.font) return FALSE;
  win16::draw_line_text(*dc, pen, dc->to_device(Point{nXStart, nYStart}), {lpszString, size_t(cbString)});
  return TRUE;
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
  DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !checked(lpszString, cbString)) return 0;
  ScaledFont *font = gdi().dc_font(*dc);
  if (!font) return 0;
  return extent(font->width({lpszString, size_t(cbString)}), *font);
}

DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR lpsz, int cChars, int cTabs, const int16_t *lpnTabs) {
  DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !checked(lpsz, cChars)) return 0;
  ScaledFont *font = gdi().dc_font(*dc);
  if (!font) return 0;
  TabStops tabs = tab_stops(*font, cTabs, lpnTabs);
  return extent(win16::measure_line(*font, {lpsz, size_t(cChars)}, &tabs), *font);
}

LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR lpsz, int cb, int cTabs, const int16_t *lpnTabPositions,
                          int nTabOrigin) {
  DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !checked(lpsz, cb)) return 0;
  win16::TextPen pen = win16::text_pen(gdi(), *dc);
  if (!pen.font) return 0;
  TabStops tabs = tab_stops(*pen.font, cTabs, lpnTabPositions);
  int tab_origin = dc->to_device(Point{nTabOrigin, 0}).x;
  int width = win16::draw_line_text(*dc, pen, dc->to_device(Point{x, y}), {lpsz, size_t(cb)}, &tabs, tab_origin);
  return static_cast<LONG>(extent(width, *pen.font));
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC *lptm) {
  DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !lptm) return FALSE;
  ScaledFont *font = gdi().dc_font(*dc);
  if (!font) return FALSE;
  const win16::FontMetrics &m = font->metrics();
  const win16::Font *selected = gdi().font(dc->state().font);
  TEXTMETRIC tm{};
  tm.tmHeight = static_cast<int16_t>(m.height);
  tm.tmAscent = static_cast<int16_t>(m.ascent);
  tm.tmDescent = static_cast<int16_t>(m.descent);
  tm.tmInternalLeading = static_cast<int16_t>(m.internal_leading);
  tm.tmExternalLeading = static_cast<int16_t>(m.external_leading);
  tm.tmAveCharWidth = static_cast<int16_t>(m.ave_char_width);
  tm.tmMaxCharWidth = static_cast<int16_t>(m.max_char_width);
  tm.tmWeight = static_cast<int16_t>(m.weight);
  tm.tmItalic = m.italic ? 1 : 0;
  tm.tmUnderlined = selected && selected->spec.underline ? 1 : 0;
  tm.tmStruckOut = selected && selected->spec.strikeout ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x80;
  tm.tmBreakChar = 0x20;
  // The low bit set means a variable pitch, as TEXTMETRIC has it.
  int family = selected ? selected->spec.pitch_and_family & 0xF0 : FF_SWISS;
  tm.tmPitchAndFamily = static_cast<BYTE>(family | (m.fixed_pitch ? 0 : 1));
  tm.tmCharSet = ANSI_CHARSET;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *lptm = tm;
  return TRUE;
}
