// DrawText: text laid out in a rectangle, aligned, wrapped and with
// mnemonic underlines.
#include <algorithm>
#include <cstring>

#include "gdi/draw_text_layout.h"
#include "gdi/gdi.h"
#include "gdi/scaled_font.h"
#include "gdi/text_drawing.h"
#include "system.h"

using win16::DeviceContext;
using win16::Point;
using win16::Rect;
using win16::System;

// Lays the text out in logical units and converts to device pixels only for clipping and drawing.
// Measuring, wrapping and drawing share one font and one set of tab stops, so the computed widths
// agree with what is drawn.
int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT *lprc, UINT fuFormat) {
  win16::Gdi &gdi = System::get().gdi();
  DeviceContext *dc = gdi.dc(hdc);
  if (!dc || !lpsz || !lprc) return 0;
  size_t length = cb < 0 ? std::strlen(lpsz) : static_cast<size_t>(cb);
  win16::TextPen pen = win16::text_pen(gdi, *dc);
  if (!pen.font) return 0;
  win16::ScaledFont &font = *pen.font;
  const win16::FontMetrics &m = font.metrics();

  // DT_TABSTOP puts the tab width, in average characters, in the high byte.
  int tab_chars = (fuFormat & DT_TABSTOP) ? (fuFormat >> 8) & 0xFF : 8;
  // A count of zero is raised to one so that tab stops keep some distance; with 8 characters of
  // average width 7 they lie 56 pixels apart.
  win16::TabStops tabs(0, nullptr, std::max(1, tab_chars) * m.ave_char_width);
  const win16::TabStops *expand = (fuFormat & DT_EXPANDTABS) ? &tabs : nullptr;
  auto measure = [&](std::string_view s) { return win16::measure_line(font, s, expand); };

  Rect box = Rect::from(*lprc);
  auto lines = win16::lay_out_text({lpsz, length}, fuFormat, box.width(), measure);
  const int line_height = m.height + ((fuFormat & DT_EXTERNALLEADING) ? m.external_leading : 0);
  const int text_height = line_height * static_cast<int>(lines.size());

  // Only measures: it returns before the clip is touched or anything is drawn. Left and top stay
  // as given, and the right edge follows the widest line.
  if (fuFormat & DT_CALCRECT) {
    int widest = 0;
    for (const auto &line : lines) widest = std::max(widest, measure(line.text));
    lprc->right = static_cast<int16_t>(box.left + widest);
    lprc->bottom = static_cast<int16_t>(box.top + text_height);
    return text_height;
  }

  // Vertical placement applies to a single line only, as on the original.
  int top = box.top;
  if (fuFormat & DT_SINGLELINE) {
    if (fuFormat & DT_VCENTER) top = box.top + (box.height() - line_height) / 2;
    // Tested after DT_VCENTER, so bottom alignment wins when both flags are set. DT_RIGHT wins
    // over DT_CENTER below in the same way.
    if (fuFormat & DT_BOTTOM) top = box.bottom - line_height;
  }

  // The clip is narrowed in the context itself, so this copy must be put back after the last
  // underline, or later drawing would stay confined to the box.
  win16::ClipRegion saved = dc->state().clip;
  if (!(fuFormat & DT_NOCLIP)) dc->state().clip.intersect(dc->to_device(box));
  int y = top;
  for (const auto &line : lines) {
    int width = measure(line.text);
    int x = box.left;
    if (fuFormat & DT_CENTER) x = box.left + (box.width() - width) / 2;
    if (fuFormat & DT_RIGHT) x = box.right - width;
    Point origin = dc->to_device(Point{x, y});
    win16::draw_line_text(*dc, pen, origin, line.text, expand, origin.x);
    for (size_t u : line.underlined) {
      std::string_view before(line.text.data(), u);
      // Both widths are measured from the start of the line, so that tabs ahead of the character
      // count. Widths of 30 and 37 put a 7-pixel underline 30 pixels in.
      int from = measure(before);
      int to = measure(std::string_view(line.text.data(), u + 1));
      win16::draw_underline(*dc, pen, {origin.x + from, origin.y}, to - from);
    }
    y += line_height;
  }
  dc->state().clip = std::move(saved);
  // Counts from the top of the box, so vertical placement is included: a 16-pixel line centred in
  // a box 40 high starts 12 down and returns 28.
  return y - box.top;
}
