#include "gdi/text_drawing.h"

#include <algorithm>

#include "gdi/gdi.h"

namespace win16 {

namespace {

int underline_row(const FontMetrics &m) { return std::min(m.ascent + 1, std::max(m.height - 1, 0)); }

int strikeout_row(const FontMetrics &m) {
  int x_height = (m.ascent - m.internal_leading) * 55 / 100;
  return std::max(0, m.ascent - 1 - x_height / 2);
}

void draw_glyph(DeviceContext &dc, const Glyph &g, Point pen_pos, int ascent, uint32_t color) {
  if (g.ink.empty()) return;
  Rect box = Rect::from_size(pen_pos.x + g.left, pen_pos.y + ascent - g.top, g.width, g.rows);
  Framebuffer *fb = dc.framebuffer();
  dc.each_visible(box, [&](const Rect &piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      const uint8_t *ink = g.ink.data() + static_cast<size_t>(y - box.top) * g.width;
      uint32_t *out = fb->row(y);
      for (int x = piece.left; x < piece.right; ++x)
        if (ink[x - box.left]) out[x] = color;
    }
  });
}

}  // namespace

TextPen text_pen(Gdi &gdi, const DeviceContext &dc) {
  TextPen pen;
  pen.font = gdi.dc_font(dc);
  pen.color = pixel_from_colorref(dc.state().text_color);
  if (dc.state().bk_mode == OPAQUE) pen.background = pixel_from_colorref(dc.state().bk_color);
  if (const Font *selected = gdi.font(dc.state().font)) {
    pen.underline = selected->spec.underline;
    pen.strikeout = selected->spec.strikeout;
  }
  return pen;
}

int measure_line(ScaledFont &font, std::string_view text, const TabStops *tabs, int start) {
  int x = start;
  for (char c : text) {
    if (c == '\t' && tabs)
      x = tabs->next(x);
    else
      x += font.advance(static_cast<unsigned char>(c));
  }
  return x - start;
}

int draw_line_text(DeviceContext &dc, const TextPen &pen, Point origin, std::string_view text, const TabStops *tabs,
                   int tab_origin) {
  if (!pen.font) return 0;
  ScaledFont &font = *pen.font;
  const FontMetrics &m = font.metrics();
  int width = measure_line(font, text, tabs, origin.x - tab_origin);
  if (pen.background) dc.fill(Rect::from_size(origin.x, origin.y, width, m.height), *pen.background);
  int x = origin.x;
  for (char c : text) {
    if (c == '\t' && tabs) {
      x = tab_origin + tabs->next(x - tab_origin);
      continue;
    }
    const Glyph &g = font.glyph(static_cast<unsigned char>(c));
    draw_glyph(dc, g, {x, origin.y}, m.ascent, pen.color);
    x += g.advance;
  }
  if (pen.underline) draw_underline(dc, pen, origin, width);
  if (pen.strikeout) dc.fill(Rect::from_size(origin.x, origin.y + strikeout_row(m), width, 1), pen.color);
  return width;
}

void draw_underline(DeviceContext &dc, const TextPen &pen, Point origin, int width) {
  if (!pen.font) return;
  dc.fill(Rect::from_size(origin.x, origin.y + underline_row(pen.font->metrics()), width, 1), pen.color);
}

}  // namespace win16
