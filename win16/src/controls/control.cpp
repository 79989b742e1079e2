#include "controls/control.h"

#include <algorithm>
#include <cstring>

namespace win16 {

Rect Control::client_rect() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return Rect::from(r);
}

bool Control::notify(int code) const {
  HWND self = hwnd_;
  HWND parent = GetParent(self);
  if (!parent) return true;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(id()), MAKELPARAM(self, code));
  return alive(self, this);
}

bool Control::take_focus() {
  HWND self = hwnd_;
  if (GetFocus() == self) return true;
  SetFocus(self);
  return alive(self, this);
}

LRESULT Control::default_handling(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      focused_ = true;
      focus_changed();
      return 0;
    case WM_KILLFOCUS:
      cancel_tracking();
      focused_ = false;
      focus_changed();
      return 0;
    case WM_ENABLE:
      if (!wParam) cancel_tracking();
      invalidate();
      return 0;
    case WM_CANCELMODE:
      cancel_tracking();
      return 0;
    case WM_KEYDOWN:
      key_down(wParam, lParam);
      return 0;
    case WM_KEYUP:
      key_up(wParam);
      return 0;
    case WM_CHAR:
      char_typed(static_cast<char>(wParam));
      return 0;
    case WM_SETFONT:
      if (set_font(static_cast<HFONT>(wParam))) font_changed(LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return font_;
    default:
      return default_proc(msg, wParam, lParam);
  }
}

HFONT Control::draw_font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

bool Control::set_font(HFONT font) {
  if (font == font_) return false;
  font_ = font;
  return true;
}

HBRUSH Control::parent_colors(HDC hdc, int ctl_type, int default_brush) const {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(default_brush == COLOR_BTNFACE ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(default_brush));
  HBRUSH brush = 0;
  if (HWND parent = GetParent(hwnd_))
    brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd_, ctl_type)));
  return brush ? brush : GetSysColorBrush(default_brush);
}

LRESULT copy_text_out(std::string_view text, WPARAM size, LPARAM buffer) {
  auto *out = reinterpret_cast<char *>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min<size_t>(text.size(), size - 1u);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

std::string_view text_in(LPARAM text) {
  const auto *p = reinterpret_cast<const char *>(text);
  return p ? std::string_view(p) : std::string_view();
}

char ansi_upper(char c) {
  AnsiUpperBuff(&c, 1);
  return c;
}

char ansi_lower(char c) {
  char buffer[2] = {c, '\0'};
  AnsiLower(buffer);
  return buffer[0];
}

ControlDc::ControlDc(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
  if (dc_ && font) old_font_ = SelectObject(dc_, font);
}

ControlDc::~ControlDc() {
  if (!dc_) return;
  if (old_font_) SelectObject(dc_, old_font_);
  ReleaseDC(hwnd_, dc_);
}

PaintDc::PaintDc(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  BeginPaint(hwnd_, &ps_);
  if (ps_.hdc && font) old_font_ = SelectObject(ps_.hdc, font);
}

PaintDc::~PaintDc() {
  if (ps_.hdc && old_font_) SelectObject(ps_.hdc, old_font_);
  EndPaint(hwnd_, &ps_);
}

int line_height(HDC hdc) {
  TEXTMETRIC tm{};
  if (!hdc || !GetTextMetrics(hdc, &tm)) return 16;
  return std::max<int>(1, tm.tmHeight);
}

}  // namespace win16
