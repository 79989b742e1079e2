// Lines of text: measuring them and drawing their glyphs into a context.
#pragma once

#include <optional>
#include <string_view>

#include "gdi/device_context.h"
#include "gdi/scaled_font.h"
#include "gdi/tab_stops.h"

namespace win16 {

class Gdi;

// How a context's selected font, colours and modes draw text.
struct TextPen {
  ScaledFont *font = nullptr;
  uint32_t color = 0;
  std::optional<uint32_t> background;  // when the context is opaque
  bool underline = false;
  bool strikeout = false;
};

// Null font when the context has no font that can be drawn.
TextPen text_pen(Gdi &gdi, const DeviceContext &dc);

// The width of a line whose tabs (with `tabs` given) step from the tab
// origin, which lies `start` pixels left of the line's first character.
int measure_line(ScaledFont &font, std::string_view text, const TabStops *tabs = nullptr, int start = 0);

// Draws a line with its cell's top-left corner at `origin` (framebuffer
// pixels); tabs step from framebuffer column `tab_origin`. Returns its width.
int draw_line_text(DeviceContext &dc, const TextPen &pen, Point origin, std::string_view text,
                   const TabStops *tabs = nullptr, int tab_origin = 0);

// A one-pixel line below the baseline, as the mnemonic underline is drawn.
void draw_underline(DeviceContext &dc, const TextPen &pen, Point origin, int width);

}  // namespace win16
