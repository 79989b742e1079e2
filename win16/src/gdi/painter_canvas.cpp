#include "gdi/painter_canvas.h"

#include "gdi/gdi.h"
#include "gdi/sys_colors.h"
#include "system.h"

namespace win16::painter {

namespace {
uint32_t system_pixel(int color) { return pixel_from_colorref(sys_color(color)); }
}  // namespace

Canvas::Canvas(HDC hdc) : dc_(System::get().gdi().dc(hdc)) {}

void Canvas::fill(const Rect &r, int color) {
  if (!r.empty()) dc_->fill(dc_->to_device(r), system_pixel(color));
}

void Canvas::frame(const Rect &r, int color) { dc_->frame(dc_->to_device(r), system_pixel(color)); }

void Canvas::pressed_shadow(const Rect &face) {
  hline(face.left, face.right, face.top, COLOR_BTNSHADOW);
  vline(face.left, face.top + 1, face.bottom, COLOR_BTNSHADOW);
}

void Canvas::invert(const Rect &r) { dc_->xor_fill(dc_->to_device(r), 0xFFFFFF); }

void Canvas::bevel(const Rect &r, int highlight_depth, int shadow_depth) {
  for (int i = 0; i < highlight_depth; ++i) {
    Rect b = r.inflate(-i, -i);
    if (b.empty()) break;
    hline(b.left, b.right - 1, b.top, COLOR_BTNHIGHLIGHT);
    vline(b.left, b.top, b.bottom - 1, COLOR_BTNHIGHLIGHT);
  }
  for (int i = 0; i < shadow_depth; ++i) {
    Rect b = r.inflate(-i, -i);
    if (b.empty()) break;
    hline(b.left, b.right, b.bottom - 1, COLOR_BTNSHADOW);
    vline(b.right - 1, b.top, b.bottom, COLOR_BTNSHADOW);
  }
}

}  // namespace win16::painter
