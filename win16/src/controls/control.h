// What every predefined control shares: its window, the font it was given,
// the colours its parent chooses, and the way it tells the parent of what
// the user did.
#pragma once

#include <string>
#include <string_view>

#include "common/geometry.h"
#include "win16.h"
#include "window/window_object.h"

namespace win16 {

class Control : public WindowObject {
 public:
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}

  HWND hwnd() const { return hwnd_; }
  // Every message of the control's window comes here. A control answers
  // its own and hands the rest to default_handling.
  virtual LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  // What every control answers alike: painting, the focus, the keys, the
  // font, WM_ENABLE and WM_CANCELMODE, through the hooks below. Every
  // other message goes to DefWindowProc.
  LRESULT default_handling(UINT msg, WPARAM wParam, LPARAM lParam);

  // The whole client area, background and all: WM_ERASEBKGND does nothing.
  virtual void paint() = 0;
  // After WM_SETFOCUS and WM_KILLFOCUS, with focused() already changed.
  // A notification sent here may destroy the control.
  virtual void focus_changed() { invalidate(); }
  // Ends a drag of the mouse or a press of a key: on WM_CANCELMODE and on
  // losing the focus or being disabled.
  virtual void cancel_tracking() {}
  virtual void key_down(WPARAM vk, LPARAM key_data) {}
  virtual void key_up(WPARAM vk) {}
  virtual void char_typed(char c) {}
  // After WM_SETFONT changed the font.
  virtual void font_changed(bool redraw) {
    if (redraw) invalidate();
  }

  bool focused() const { return focused_; }
  DWORD style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }
  int id() const { return static_cast<int16_t>(GetWindowWord(hwnd_, GWW_ID)); }
  bool enabled() const { return IsWindowEnabled(hwnd_) != 0; }
  Rect client_rect() const;

  // WM_COMMAND to the parent, packed as Windows 3.1 packs it. The parent
  // may destroy the control meanwhile: false then, and nothing of the
  // control may be touched any more.
  bool notify(int code) const;
  // A click takes the focus before it acts. False when the change of focus
  // destroyed the control: nothing of it may be touched any more.
  bool take_focus();

  // 0 while the control draws with the system font, as WM_GETFONT reports.
  HFONT font() const { return font_; }
  HFONT draw_font() const;
  // True when the font changed.
  bool set_font(HFONT font);

  // Sets the default colours, lets the parent change them through
  // WM_CTLCOLOR, and returns the brush to fill the background with.
  HBRUSH parent_colors(HDC hdc, int ctl_type, int default_brush = COLOR_WINDOW) const;

  void invalidate() const { InvalidateRect(hwnd_, nullptr, FALSE); }
  LRESULT default_proc(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProc(hwnd_, msg, wParam, lParam);
  }

 private:
  HWND hwnd_;
  HFONT font_ = 0;
  bool focused_ = false;
};

// Whether the window still has `self` as its object: a notification or a
// change of focus may have destroyed the control. Reads nothing of `self`.
inline bool alive(HWND hwnd, const WindowObject *self) { return IsWindow(hwnd) && window_object(hwnd) == self; }

// A mouse message's point: signed words in lParam.
inline Point mouse_point(LPARAM lParam) {
  return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

// WM_GETTEXT's copy: at most size - 1 characters and a NUL; the count copied.
LRESULT copy_text_out(std::string_view text, WPARAM size, LPARAM buffer);
// The text a message's lParam points at; empty for a null pointer.
std::string_view text_in(LPARAM text);

// Windows ANSI case mapping of one character.
char ansi_upper(char c);
char ansi_lower(char c);

// A DC of the control's client area with its font selected, for measuring
// and for drawing outside WM_PAINT; released when it goes.
class ControlDc {
 public:
  ControlDc(HWND hwnd, HFONT font);
  ~ControlDc();
  ControlDc(const ControlDc &) = delete;
  ControlDc &operator=(const ControlDc &) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ old_font_ = 0;
};

// BeginPaint and EndPaint around a scope, with the control's font selected.
class PaintDc {
 public:
  PaintDc(HWND hwnd, HFONT font);
  ~PaintDc();
  PaintDc(const PaintDc &) = delete;
  PaintDc &operator=(const PaintDc &) = delete;
  HDC get() const { return ps_.hdc; }
  const RECT &area() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HGDIOBJ old_font_ = 0;
};

// The selected font's line height (tmHeight); the system font's 16
// without a DC.
int line_height(HDC hdc);

}  // namespace win16
