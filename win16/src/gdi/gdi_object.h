// The objects a program selects into a device context.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "gdi/font_spec.h"
#include "win16/gdi.h"

namespace win16 {

class ScaledFont;

struct Brush {
  bool hollow = false;
  COLORREF color = 0;
};

struct Pen {
  int style = 0;  // PS_SOLID, PS_DOT, ...
  int width = 1;
  COLORREF color = 0;
};

struct Font {
  FontSpec spec;
  // Found when first drawn with; stays null when no font can be opened.
  std::shared_ptr<ScaledFont> scaled;
  bool looked_up = false;
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
};

struct GdiObject {
  std::variant<Brush, Pen, Font, Palette> value;
  bool stock = false;  // DeleteObject leaves it alone
};

}  // namespace win16
