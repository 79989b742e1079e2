// Buttons, check boxes, radio buttons, focus frames and group boxes.
#include "gdi/painter.h"

#include <string>

#include "gdi/painter_canvas.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::painter {

Rect push_button(HDC hdc, const Rect &r, bool pushed, bool is_default) {
  Canvas c(hdc);
  if (!c || r.empty()) return {};
  // The outer line leaves its corner pixels out, which rounds the button.
  c.hline(r.left + 1, r.right - 1, r.top, COLOR_WINDOWFRAME);
  c.hline(r.left + 1, r.right - 1, r.bottom - 1, COLOR_WINDOWFRAME);
  c.vline(r.left, r.top + 1, r.bottom - 1, COLOR_WINDOWFRAME);
  c.vline(r.right - 1, r.top + 1, r.bottom - 1, COLOR_WINDOWFRAME);
  int border = 1;
  if (is_default) {
    c.frame(r.inflate(-1, -1), COLOR_WINDOWFRAME);
    border = 2;
  }
  Rect face = r.inflate(-border, -border);
  c.fill(face, COLOR_BTNFACE);
  Rect text = face.inflate(-2, -2);
  if (pushed) {
    c.pressed_shadow(face);
    return text.offset(1, 1);
  }
  c.bevel(face, 2, 2);
  return text;
}

void check_box(HDC hdc, const Rect &box, int state, bool pushed, bool disabled) {
  Canvas c(hdc);
  if (!c) return;
  Rect square = Rect::from_size(box.left, box.top, kCheckBoxSize, kCheckBoxSize).intersect(box);
  int edge = disabled ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME;
  c.fill(square, state == kIndeterminate ? COLOR_BTNFACE : COLOR_WINDOW);
  c.frame(square, edge);
  if (pushed) c.frame(square.inflate(-1, -1), edge);
  if (state == kUnchecked) return;
  int mark = disabled || state == kIndeterminate ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
  Rect in = square.inflate(-1, -1);
  for (int i = 0; i < in.width() && i < in.height(); ++i) {
    c.dot(in.left + i, in.top + i, mark);
    c.dot(in.right - 1 - i, in.top + i, mark);
  }
}

void radio_button(HDC hdc, const Rect &box, bool checked, bool pushed, bool disabled) {
  Canvas c(hdc);
  if (!c) return;
  // o: outline, p: outline while pushed, w: the white inside.
  static constexpr const char *kCircle[kRadioButtonSize] = {
      "....oooo....", "..ooppppoo..", ".oppwwwwppo.", ".opwwwwwwpo.", "opwwwwwwwwpo", "opwwwwwwwwpo",
      "opwwwwwwwwpo", "opwwwwwwwwpo", ".opwwwwwwpo.", ".oppwwwwppo.", "..ooppppoo..", "....oooo....",
  };
  int edge = disabled ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME;
  for (int y = 0; y < kRadioButtonSize; ++y) {
    for (int x = 0; x < kRadioButtonSize; ++x) {
      char k = kCircle[y][x];
      if (k == '.') continue;
      bool outline = k == 'o' || (k == 'p' && pushed);
      if (box.contains({box.left + x, box.top + y})) c.dot(box.left + x, box.top + y, outline ? edge : COLOR_WINDOW);
    }
  }
  if (!checked) return;
  int dot = disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
  c.fill(Rect{box.left + 4, box.top + 3, box.left + 8, box.top + 9}.intersect(box), dot);
  c.fill(Rect{box.left + 3, box.top + 4, box.left + 9, box.top + 8}.intersect(box), dot);
}

void focus_rect(HDC hdc, const Rect &r) {
  Canvas c(hdc);
  if (!c || r.empty()) return;
  // Every other pixel counted from the corner, so that the corner is always
  // dotted and a second call restores what the first changed.
  auto dot = [&](int x, int y) {
    if ((x - r.left + y - r.top) % 2 == 0) c.invert({x, y, x + 1, y + 1});
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

Rect group_box(HDC hdc, const Rect &r, std::string_view caption, bool disabled) {
  Canvas c(hdc);
  TEXTMETRIC tm{};
  if (!c || r.empty() || !GetTextMetrics(hdc, &tm)) return {};
  int line = r.top + tm.tmHeight / 2;
  std::string text(caption);
  Rect label;
  if (!text.empty()) {
    RECT measured = Rect{0, 0, r.width(), tm.tmHeight}.to_api();
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
    int left = r.left + tm.tmAveCharWidth;
    label = {left, r.top, std::min<int>(left + measured.right, r.right - 1), r.top + tm.tmHeight};
  }
  c.vline(r.left, line, r.bottom, COLOR_WINDOWFRAME);
  c.vline(r.right - 1, line, r.bottom, COLOR_WINDOWFRAME);
  c.hline(r.left, r.right, r.bottom - 1, COLOR_WINDOWFRAME);
  if (label.empty()) {
    c.hline(r.left, r.right, line, COLOR_WINDOWFRAME);
    return {};
  }
  // A pixel of air on either side of the caption.
  c.hline(r.left, label.left - 1, line, COLOR_WINDOWFRAME);
  c.hline(label.right + 1, r.right, line, COLOR_WINDOWFRAME);
  int saved = SaveDC(hdc);
  SetBkMode(hdc, TRANSPARENT);
  if (disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT api = label.to_api();
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &api, DT_SINGLELINE | DT_LEFT | DT_TOP);
  RestoreDC(hdc, saved);
  return label;
}

}  // namespace win16::painter
