// What the painter draws with: a context's clipped fills, in its logical
// coordinates and the system colours.
#pragma once

#include "common/geometry.h"
#include "gdi/device_context.h"
#include "win16/types.h"

namespace win16::painter {

class Canvas {
 public:
  explicit Canvas(HDC hdc);
  explicit operator bool() const { return dc_ != nullptr; }
  DeviceContext &dc() { return *dc_; }

  void fill(const Rect &r, int color);
  void hline(int left, int right, int y, int color) { fill({left, y, right, y + 1}, color); }
  void vline(int x, int top, int bottom, int color) { fill({x, top, x + 1, bottom}, color); }
  void dot(int x, int y, int color) { fill({x, y, x + 1, y + 1}, color); }
  void frame(const Rect &r, int color);
  void invert(const Rect &r);
  // Highlight along the top and left, shadow along the bottom and right,
  // meeting in a diagonal at the two other corners.
  void bevel(const Rect &r, int highlight_depth, int shadow_depth);
  // What a pressed face shows instead of its bevel: a one-pixel shadow
  // along the top and left.
  void pressed_shadow(const Rect &face);

 private:
  DeviceContext *dc_ = nullptr;
};

}  // namespace win16::painter
